// A list of owning pointers seen as plain pointers, for callers that look at the objects while the list
// keeps owning them.
#pragma once
#include <memory>
#include <vector>

template <class T, class Deleter>
std::vector<T*> PlainPointers(const std::vector<std::unique_ptr<T, Deleter>>& owned) {
    std::vector<T*> plain;
    plain.reserve(owned.size());
    for (const std::unique_ptr<T, Deleter>& object : owned)
        plain.push_back(object.get());
    return plain;
}
