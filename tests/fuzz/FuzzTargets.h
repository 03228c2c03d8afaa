// The parsers the fuzzer feeds, each with the checks that make a wrong answer visible: whatever an input
// holds, what a parser builds stays bounded by the input, and the XML depth measure never reports less than
// the parser reaches.
#pragma once
#include "FuzzMutator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct clFuzzTarget {
    std::string name; // also the corpus folder under the corpus root
    clFuzzGrammar grammar;
    size_t maxSize = 0;
    // Runs one input; true when the parser took it, false when it refused it. A failed check ends the
    // process through FailFuzzInput.
    std::function<bool(const std::string&)> run;
    // Inputs refused for passing the nesting or attribute bounds; null where the target does not count them.
    std::shared_ptr<uint64_t> beyondBounds;
};

// Every target, in a fixed order. scratchFolder holds the files the style target writes.
std::vector<clFuzzTarget> MakeFuzzTargets(const std::string& scratchFolder);
