// The mutation engine of the parser fuzzer: byte flips, inserts, deletes, splices with other corpus entries,
// repeated chunks, tokens of the input's language and nesting amplification. Deterministic for a seed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// splitmix64: small, fast and good enough to pick mutations.
class clFuzzRandom {
public:
    explicit clFuzzRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // Uniform in [0, bound); 0 when bound is 0.
    size_t Below(size_t bound);
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

// What a target's inputs are made of.
struct clFuzzGrammar {
    std::vector<std::string> tokens; // inserted whole or replacing a run
    bool xml = false;                // nesting amplification wraps start and end tags
    bool hex = false;                // mutations keep to hexadecimal digits
    // A mutation that knows the input's structure (drop blocks: offsets all pointing at one list...).
    std::function<void(std::string&, clFuzzRandom&)> special;
};

class clFuzzMutator {
public:
    clFuzzMutator(const clFuzzGrammar& grammar, size_t maxSize) : m_grammar(grammar), m_maxSize(maxSize) {}

    // One to several stacked mutations of input; others supplies splice partners. The result never
    // exceeds the size limit.
    std::string Mutate(const std::string& input, const std::vector<std::string>& others,
                       clFuzzRandom& random) const;

    // The single mutations, public so each can be checked on its own.
    void FlipBit(std::string& s, clFuzzRandom& r) const;
    void SetByte(std::string& s, clFuzzRandom& r) const;
    void InsertBytes(std::string& s, clFuzzRandom& r) const;
    void InsertToken(std::string& s, clFuzzRandom& r) const;
    void DeleteRange(std::string& s, clFuzzRandom& r) const;
    void CopyRange(std::string& s, clFuzzRandom& r) const;
    void RepeatChunk(std::string& s, clFuzzRandom& r) const;
    void Splice(std::string& s, const std::string& other, clFuzzRandom& r) const;
    void ReplaceNumber(std::string& s, clFuzzRandom& r) const;
    // Wraps an element of the text in many copies of its own start and end tags (xml), or repeats one
    // hexadecimal item of a list (hex), or repeats a chunk many times (anything else).
    void AmplifyNesting(std::string& s, clFuzzRandom& r) const;

private:
    void Clamp(std::string& s) const;

    clFuzzGrammar m_grammar;
    size_t m_maxSize;
};
