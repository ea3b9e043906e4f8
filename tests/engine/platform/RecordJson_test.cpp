/*
 * Writes small records to JSON and reads JSON back over existing ones. A record names its members
 * once, in a static Fields template, and both directions walk that list, so its order is also the
 * order of the output. Reading changes a record in place: a key that is absent leaves its member
 * alone, and a value that does not fit is skipped and described in a list of problems, with its
 * path, instead of being thrown. Parse stands in front of this for raw text and limits how deep it
 * may nest.
 */
#include "engine/platform/RecordJson.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

using engine::RecordJson;
using nlohmann::json;

namespace {

enum class Colour { Red = 0, Green = 1, Blue = 2 };

struct Inner {
    int count = 1;
    float scale = 0.5f;
    bool operator==(const Inner&) const = default;
    // Self is deduced, so one list serves a const record being written and a mutable one being
    // read.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("count", self.count);
        v("scale", self.scale);
    }
};

struct Entry {
    int id = 0;
    std::string label = "none";
    Inner inner;
    bool operator==(const Entry&) const = default;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("label", self.label);
        v("inner", self.inner);
    }
};

struct Sample {
    std::string name = "sample";
    Colour colour = Colour::Green;
    bool on = true;
    Inner inner;
    std::vector<int> numbers{1, 2};
    std::vector<Entry> entries;
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("name", self.name);
        v("colour", self.colour);
        v("on", self.on);
        v("inner", self.inner);
        v("numbers", self.numbers);
        // List also gets the key's name and member, which lets incoming entries be matched to old
        // ones by id; a plain list such as numbers has no such matching.
        v.List("entries", self.entries, "id", &Entry::id);
    }
};

}  // namespace

// A specialisation has to stand in a namespace that encloses engine, so the unnamed namespace is
// closed before it and opened again after.
template <>
struct engine::EnumNames<Colour> {
    // The value of the enum is the index here, so the names must keep the order of Colour, and a
    // number with no name is refused when read.
    static constexpr std::array<const char*, 3> names{"Red", "Green", "Blue"};
};

namespace {

TEST(RecordJsonTest, WritesCompactlyInFieldOrder) {
    Sample s;
    // 0.1f must come out as 0.1, not as the longer digits of its value as a double. The enum is
    // written as its number, 1 for Green.
    s.entries = {Entry{7, "a", {2, 0.1f}}};
    EXPECT_EQ(RecordJson::Write(s),
              R"({"name":"sample","colour":1,"on":true,"inner":{"count":1,"scale":0.5},"numbers":[1,2],)"
              R"("entries":[{"id":7,"label":"a","inner":{"count":2,"scale":0.1}}]})");
}

TEST(RecordJsonTest, EveryFloatReadsBackToTheSameFloat) {
    // The fixed seed gives the same values on every run. Drawing raw bits instead of numbers
    // reaches tiny, huge and negative floats alike.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 20000) {
        std::uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // JSON has no form for infinities and NaN, so they are skipped and do not count towards
        // the 20000.
        if (!std::isfinite(f)) continue;
        Inner in{0, f};
        Inner out;
        std::vector<std::string> problems;
        RecordJson::Overwrite(out, json::parse(RecordJson::Write(in)), problems);
        ASSERT_TRUE(problems.empty());
        // Bytes are compared because == would take -0.0 and 0.0 for the same value.
        ASSERT_EQ(std::memcmp(&out.scale, &f, sizeof f), 0) << RecordJson::Write(in);
        ++checked;
    }
    // Edge values random bits may miss: the largest float, the smallest one above zero and
    // negative zero.
    for (float f : {0.1f, 1.1f, 3.4028235e38f, 1e-45f, -0.0f}) {
        Inner out;
        std::vector<std::string> problems;
        RecordJson::Overwrite(out, json::parse(RecordJson::Write(Inner{0, f})), problems);
        EXPECT_EQ(std::memcmp(&out.scale, &f, sizeof f), 0) << f;
    }
}

TEST(RecordJsonTest, OverwritesOnlyThePresentKeys) {
    Sample s;
    s.inner = {5, 2.0f};
    std::vector<std::string> problems;
    // Nested records merge too: inner keeps its count of 5 and takes only scale, where the whole
    // number 4 is fine for a float. An unknown key is passed over without a problem.
    RecordJson::Overwrite(s, json::parse(R"({"on":false,"inner":{"scale":4},"unknown":{"deep":[1]}})"), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(s.on);
    EXPECT_EQ(s.inner, (Inner{5, 4.0f}));
    EXPECT_EQ(s.name, "sample");
    EXPECT_EQ(s.numbers, (std::vector<int>{1, 2}));
}

TEST(RecordJsonTest, KeyedListIsReplacedAndEntriesStartFromTheOldEntryOfTheirKey) {
    Sample s;
    s.entries = {Entry{1, "one", {10, 1.0f}}, Entry{2, "two", {20, 2.0f}}, Entry{2, "second two", {}}};
    std::vector<std::string> problems;
    // The result follows the incoming list, so old entry 1 disappears. The first item finds id 2,
    // keeps label "two" and scale 2 and changes only count.
    RecordJson::Overwrite(s, json::parse(R"({"entries":[{"id":2,"inner":{"count":3}},{"id":9},{"label":"no id"},5]})"),
                          problems);
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0], (Entry{2, "two", {3, 2.0f}}));  // from the first old entry with id 2
    EXPECT_EQ(s.entries[1], (Entry{9, "none", {}}));       // no old entry: the record's defaults
    ASSERT_EQ(problems.size(), 2u);
    // The index is the position in the incoming JSON, not in the resulting list, which has just
    // two entries.
    EXPECT_EQ(problems[0], "entries[2]: no valid \"id\"; entry left out");
    EXPECT_EQ(problems[1], "entries[3]: expected an object, found a whole number; entry left out");
}

TEST(RecordJsonTest, WrongTypesAndOutOfRangeValuesLeaveTheField) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Several values sit just past a limit: 3 is one more than the last Colour, 4294967296 would
    // wrap to 0 in a 32-bit int, and 1e39 is above the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"name":3})", "name: expected a text, found a whole number; value left as it was"},
        {R"({"on":"yes"})", "on: expected true or false, found a text; value left as it was"},
        {R"({"colour":3})", "colour: 3 is not a value of Colour; value left as it was"},
        {R"({"colour":"Red"})", "colour: expected a whole number, found a text; value left as it was"},
        {R"({"inner":{"count":1.5}})", "inner.count: expected a whole number from -2147483648 to 2147483647, found a number; value left as it was"},
        {R"({"inner":{"count":4294967296}})", "inner.count: expected a whole number from -2147483648 to 2147483647, found a whole number; value left as it was"},
        {R"({"inner":{"scale":1e39}})", "inner.scale: expected a number within the range of float, found a number; value left as it was"},
        {R"({"inner":[1]})", "inner: expected an object, found a list; value left as it was"},
        {R"({"numbers":{"a":1}})", "numbers: expected a list, found an object; value left as it was"},
        {R"({"entries":null})", "entries: expected a list, found null"},
    };
    for (const Case& c : cases) {
        Sample s;
        // One old entry is put in so that the null case can show the list was kept and not
        // emptied.
        s.entries = {Entry{}};
        std::vector<std::string> problems;
        RecordJson::Overwrite(s, json::parse(c.text), problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.problem);
        // Comparing the whole record shows that the refused value changed no other field either.
        EXPECT_EQ(RecordJson::Write(s), R"({"name":"sample","colour":1,"on":true,"inner":{"count":1,"scale":0.5},)"
                                        R"("numbers":[1,2],"entries":[{"id":0,"label":"none","inner":{"count":1,"scale":0.5}}]})")
            << c.text;
    }
}

TEST(RecordJsonTest, ParseRefusesDeepNestingWithoutRecursing) {
    json out;
    std::string error;
    // A million open brackets would exhaust the stack of a parser that calls itself for each
    // level.
    std::string deep(1000000, '[');
    EXPECT_FALSE(RecordJson::Parse(deep, out, error));
    EXPECT_EQ(error, "nested deeper than 64 levels");

    // The limit is inclusive: 64 levels pass and 65 fail. Both texts are balanced, so depth is the
    // only thing that can decide.
    std::string ok = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(RecordJson::Parse(ok, out, error)) << error;
    std::string one = std::string(65, '[') + std::string(65, ']');
    EXPECT_FALSE(RecordJson::Parse(one, out, error));

    // Text that is cut short, or empty, is an error as well, not an empty value.
    EXPECT_FALSE(RecordJson::Parse(R"({"a":)", out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RecordJson::Parse("", out, error));
}

}  // namespace
