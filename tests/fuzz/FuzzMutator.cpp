/*
 * Produces mutated copies of fuzzer inputs. clFuzzRandom is a seeded generator, and every mutation
 * draws all of its choices from it, so a seed replays the same sequence of edits. Mutate stacks a
 * random number of rounds, and each round applies one single mutation to the string in place. The
 * grammar shifts what the mutations do: tokens to insert, hexadecimal digits only, tag-aware
 * nesting, and an optional structural mutation supplied by the target. Clamp runs after every
 * round and trims the text back to m_maxSize, so the next round never starts over the limit.
 */
#include "FuzzMutator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The trailing terminator is left out by the sizeof - 1 at each use.
const char kHexDigits[] = "0123456789abcdefABCDEF";

// Bytes parsers treat specially, tried more often than chance would.
const unsigned char kInterestingBytes[] = {
    0,    1,   2,   3,   0x7f, 0x80, 0xc3, 0xe2, 0xef, 0xbb, 0xbf, 0xf0, 0xff, '<',  '>', '/', '"',
    '\'', '&', ';', '=', '#',  'x',  '!',  '?',  '-',  '[',  ']',  ' ',  '\r', '\n', ',', '0', '9'};

// These are the number texts that ReplaceNumber swaps in, including signed, padded, spaced,
// hexadecimal and exponent spellings.
const char* const kInterestingNumbers[] = {"0",
                                           "-1",
                                           "1",
                                           "2",
                                           "3",
                                           "65535",
                                           "65536",
                                           "2147483647",
                                           "-2147483648",
                                           "4294967295",
                                           "99999999999",
                                           "-99999999999",
                                           "00000000000000000001",
                                           "+7",
                                           " 12",
                                           "0x10",
                                           "1e9"};

// Gives a length for a range with size bytes left after its start. Usually it is 1 to min(size,
// 16), one time in eight it is 1 to size, and it is 0 only when nothing is left, so a range never
// runs past the end. Example: size 100 gives 1..16, or now and then 1..100.
size_t Span(clFuzzRandom& r, size_t size) {
    // Mostly short spans, sometimes long ones.
    if (size == 0) return 0;
    const size_t cap = r.OneIn(8) ? size : std::min<size_t>(size, 16);
    return 1 + r.Below(cap);
}

} // namespace

// The state advances by a fixed constant on every call, and the returned value is that state mixed
// by shifts and multiplies. The sequence therefore depends only on the seed and on how many calls
// came before.
uint64_t clFuzzRandom::Next() {
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

size_t clFuzzRandom::Below(size_t bound) {
    // A zero bound returns 0 without calling Next, so it leaves the sequence where it was.
    // OneIn(0) and OneIn(1) are therefore always true.
    return bound ? static_cast<size_t>(Next() % bound) : 0;
}

void clFuzzMutator::Clamp(std::string& s) const {
    // Keeps the first m_maxSize bytes and cuts the rest.
    if (s.size() > m_maxSize) s.resize(m_maxSize);
}

void clFuzzMutator::FlipBit(std::string& s, clFuzzRandom& r) const {
    if (s.empty()) return;
    // Picks a byte, then one of its eight bits. The empty check is needed because Below(0) returns
    // 0, which would index a byte that is not there.
    s[r.Below(s.size())] ^= static_cast<char>(1u << r.Below(8));
}

void clFuzzMutator::SetByte(std::string& s, clFuzzRandom& r) const {
    if (s.empty()) return;
    char c;
    // With the hex grammar, fifteen times in sixteen the new byte is a hex digit. Otherwise it is
    // one of kInterestingBytes half the time and any byte value the other half.
    if (m_grammar.hex && !r.OneIn(16))
        c = kHexDigits[r.Below(sizeof(kHexDigits) - 1)];
    else if (r.OneIn(2))
        c = static_cast<char>(kInterestingBytes[r.Below(sizeof(kInterestingBytes))]);
    else
        c = static_cast<char>(r.Below(256));
    s[r.Below(s.size())] = c;
}

void clFuzzMutator::InsertBytes(std::string& s, clFuzzRandom& r) const {
    // The position may equal the size, so bytes can also be appended.
    const size_t at = r.Below(s.size() + 1);
    // Non-hex inputs get 1 to 4 bytes. Hex inputs get 1 plus twice Below(8), an odd count from 1
    // to 15: Below(8) returning 3 gives 7 digits.
    const size_t count = 1 + r.Below(m_grammar.hex ? 8 : 4) * (m_grammar.hex ? 2 : 1);
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        // Hex inputs take a digit except one time in 32, when a raw or interesting byte slips in.
        // Other inputs take interesting and arbitrary bytes half and half.
        if (m_grammar.hex && !r.OneIn(32))
            bytes += kHexDigits[r.Below(sizeof(kHexDigits) - 1)];
        else
            bytes += static_cast<char>(r.OneIn(2) ? kInterestingBytes[r.Below(sizeof(kInterestingBytes))]
                                                  : r.Below(256));
    }
    s.insert(at, bytes);
}

void clFuzzMutator::InsertToken(std::string& s, clFuzzRandom& r) const {
    // Without tokens this falls back to a plain byte insertion.
    if (m_grammar.tokens.empty()) return InsertBytes(s, r);
    const std::string& token = m_grammar.tokens[r.Below(m_grammar.tokens.size())];
    const size_t at = r.Below(s.size() + 1);
    // Overwriting stops at the end of the text. Example: "abcdef" at position 4 with token "xyz"
    // replaces "ef" and gives "abcdxyz", one byte longer.
    if (r.OneIn(3) && at < s.size()) {
        // Over a run of the same length, so structure around it stays in place.
        s.replace(at, std::min(token.size(), s.size() - at), token);
    } else {
        s.insert(at, token);
    }
}

void clFuzzMutator::DeleteRange(std::string& s, clFuzzRandom& r) const {
    if (s.empty()) return;
    // The span is at least 1 here, because at always leaves a byte after it, so every call on a
    // non-empty string removes something.
    const size_t at = r.Below(s.size());
    s.erase(at, Span(r, s.size() - at));
}

void clFuzzMutator::CopyRange(std::string& s, clFuzzRandom& r) const {
    if (s.empty()) return;
    const size_t from = r.Below(s.size());
    // The chunk is copied out first, so inserting into s cannot read from bytes being moved. The
    // insert position is drawn over the whole string: before, inside or after the source.
    const std::string chunk = s.substr(from, Span(r, s.size() - from));
    s.insert(r.Below(s.size() + 1), chunk);
}

void clFuzzMutator::RepeatChunk(std::string& s, clFuzzRandom& r) const {
    if (s.empty()) return;
    const size_t from = r.Below(s.size());
    const std::string chunk = s.substr(from, Span(r, s.size() - from));
    // One time in four this allows up to 4001 copies, otherwise 2 to 31. The cap below keeps the
    // repeated block within m_maxSize bytes, and a chunk longer than m_maxSize gets zero copies.
    // Example: a 3-byte chunk with m_maxSize 64 allows at most 21 copies.
    size_t times = r.OneIn(4) ? 2 + r.Below(4000) : 2 + r.Below(30);
    times = std::min(times, m_maxSize / std::max<size_t>(chunk.size(), 1));
    std::string repeated;
    repeated.reserve(chunk.size() * times);
    for (size_t i = 0; i < times; ++i)
        repeated += chunk;
    // The block is inserted at the chunk's own start, so the original follows and the chunk stands
    // times + 1 times in a row. The result may pass m_maxSize until Mutate clamps it.
    s.insert(from, repeated);
}

void clFuzzMutator::Splice(std::string& s, const std::string& other, clFuzzRandom& r) const {
    if (other.empty()) return;
    const size_t cut = r.Below(s.size() + 1);
    const size_t from = r.Below(other.size());
    // The piece of other runs from a random offset either to its end or for a Span. Half the time
    // s is cut at the point and the piece replaces everything after it; otherwise the piece is
    // inserted there.
    const std::string tail =
        other.substr(from, r.OneIn(2) ? std::string::npos : Span(r, other.size() - from));
    if (r.OneIn(2))
        s = s.substr(0, cut) + tail;
    else
        s.insert(cut, tail);
}

void clFuzzMutator::ReplaceNumber(std::string& s, clFuzzRandom& r) const {
    // A run of digits (with its sign) somewhere after a random start.
    const size_t start = r.Below(s.size() + 1);
    size_t at = start;
    // The scan starts at a random point, so it may land inside a number and take only its tail: in
    // "1234", a start of 2 replaces just "34". When no digit follows the start, a token is
    // inserted instead.
    while (at < s.size() && !(s[at] >= '0' && s[at] <= '9'))
        ++at;
    if (at >= s.size()) return InsertToken(s, r);
    size_t end = at;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9')
        ++end;
    // Only a directly preceding minus is taken in. Example: "x=-42;" from start 0 replaces "-42"
    // as one run.
    if (at > 0 && s[at - 1] == '-') --at;
    s.replace(at, end - at,
              kInterestingNumbers[r.Below(sizeof(kInterestingNumbers) / sizeof(*kInterestingNumbers))]);
}

void clFuzzMutator::AmplifyNesting(std::string& s, clFuzzRandom& r) const {
    // Half the time this gives 40 to 159 levels, otherwise 2 to 20001. The XML and hex branches
    // cap the count again so the result fits m_maxSize.
    const size_t times = r.OneIn(2) ? 40 + r.Below(120) : 2 + r.Below(20000);
    if (m_grammar.xml) {
        // An element's start tag repeated in front of it and its end tag after it: deep, still well formed.
        std::vector<size_t> starts;
        // Only '<' followed by a letter or underscore counts as a start tag, which leaves out end
        // tags, comments, declarations and processing instructions.
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            const unsigned char next = static_cast<unsigned char>(s[i + 1]);
            if (s[i] == '<' && (std::isalpha(next) || next == '_')) starts.push_back(i);
        }
        std::string open, close;
        size_t at = r.Below(s.size() + 1);
        if (!starts.empty()) {
            at = starts[r.Below(starts.size())];
            const size_t gt = s.find('>', at);
            size_t nameEnd = at + 1;
            // The name runs over letters, digits and underscores only, so a name containing '-',
            // '.' or ':' is cut there.
            while (nameEnd < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[nameEnd])) || s[nameEnd] == '_'))
                ++nameEnd;
            const std::string name = s.substr(at + 1, nameEnd - at - 1);
            // The start tag is copied whole, attributes included, up to the first '>'. When there
            // is no '>' at all, a bare tag is built from the name.
            open = gt == std::string::npos ? "<" + name + ">" : s.substr(at, gt - at + 1);
            // A self-closing tag loses its '/', so each copy opens an element that the matching
            // end tag closes. Example: "<b x='1'/>" becomes "<b x='1'>" with the end tag "</b>".
            if (open.size() >= 2 && open[open.size() - 2] == '/') open.erase(open.size() - 2, 1);
            close = "</" + name + ">";
        } else {
            open = "<a>";
            close = "</a>";
        }
        // Each level costs one start tag plus one end tag, so dividing by that sum plus one keeps
        // all the copies together under m_maxSize.
        const size_t fit = m_maxSize / (open.size() + close.size() + 1);
        const size_t n = std::min(times, fit);
        std::string opens, closes;
        opens.reserve(open.size() * n);
        closes.reserve(close.size() * n);
        for (size_t i = 0; i < n; ++i) {
            opens += open;
            closes += close;
        }
        // The end tags go after the element's own end or, now and then, right after the starts.
        size_t after = s.find(close, at);
        // The first matching end tag after the start is taken, which for nested elements of the
        // same name is an inner one. When none is found, or one time in four, the end tags go
        // straight at the start, so the copies wrap only each other.
        after = after == std::string::npos || r.OneIn(4) ? at : after + close.size();
        // The end tags are inserted first because they lie at or after at, and inserting the start
        // tags first would shift that position. When both go at at, the start tags end up in front
        // of the end tags.
        s.insert(after, closes);
        s.insert(at, opens);
    } else if (m_grammar.hex) {
        // One whole item of the list (count and bytes) repeated, or an empty item.
        std::string item = r.OneIn(2) ? "0200" : "030041";
        // Items begin with a two-byte count, low byte first, counting the whole item. "0200" is an
        // item of count 2 with nothing after the count; "030041" is an item of count 3 with one
        // byte.
        if (s.size() >= 4 && !r.OneIn(3)) {
            size_t offset = 0;
            std::vector<std::pair<size_t, size_t>> items;
            while (offset + 4 <= s.size()) {
                const unsigned cb = std::strtoul(s.substr(offset + 2, 2).c_str(), nullptr, 16) * 256 +
                                    std::strtoul(s.substr(offset, 2).c_str(), nullptr, 16);
                // The walk ends at a count under 2, such as a terminating "0000", or at an item
                // running past the text. Example: "0300410000" yields the single item "030041".
                if (cb < 2 || offset + 2 * cb > s.size()) break;
                items.emplace_back(offset, 2 * cb);
                offset += 2 * cb;
            }
            if (!items.empty()) {
                const auto& pick = items[r.Below(items.size())];
                item = s.substr(pick.first, pick.second);
            }
        }
        // The item is repeated 1 to 64 times, fewer if the copies would pass m_maxSize, and all
        // copies go in front of the list.
        const size_t n = std::min(times % 64 + 1, m_maxSize / item.size());
        std::string repeated;
        for (size_t i = 0; i < n; ++i)
            repeated += item;
        s.insert(0, repeated);
    } else {
        // Other grammars get the plain chunk repetition.
        RepeatChunk(s, r);
    }
    // Clamping here keeps the size limit even when this is called outside Mutate.
    Clamp(s);
}

std::string clFuzzMutator::Mutate(const std::string& input, const std::vector<std::string>& others,
                                  clFuzzRandom& random) const {
    std::string s = input;
    // Each extra round has a one-in-two chance, so there is one round half the time, two a quarter
    // of the time, and so on up to 16.
    size_t rounds = 1;
    while (rounds < 16 && random.OneIn(2))
        ++rounds;
    for (size_t i = 0; i < rounds; ++i) {
        // There are eleven outcomes, twelve with a special mutation. Cases 3 and 4 both insert
        // tokens, which gives tokens twice the weight of any other mutation.
        switch (random.Below(m_grammar.special ? 12 : 11)) {
        case 0:
            FlipBit(s, random);
            break;
        case 1:
            SetByte(s, random);
            break;
        case 2:
            InsertBytes(s, random);
            break;
        case 3:
        case 4:
            InsertToken(s, random);
            break;
        case 5:
            DeleteRange(s, random);
            break;
        case 6:
            CopyRange(s, random);
            break;
        case 7:
            RepeatChunk(s, random);
            break;
        case 8:
            // With no partners this round leaves the text unchanged.
            if (!others.empty()) Splice(s, others[random.Below(others.size())], random);
            break;
        case 9:
            ReplaceNumber(s, random);
            break;
        case 10:
            // AmplifyNesting takes one in eight of this case, about one round in 88 without a
            // special mutation; SetByte takes the rest.
            if (random.OneIn(8))
                AmplifyNesting(s, random);
            else
                SetByte(s, random);
            break;
        default:
            m_grammar.special(s, random);
            break;
        }
        // Clamping every round means the next mutation's positions and RepeatChunk's caps work on
        // a string that is within the limit.
        Clamp(s);
    }
    return s;
}
