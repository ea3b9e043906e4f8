// Scene files: fields, references, templates and error messages that name file, entity and field.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/Unprivileged.h"

namespace {

enum class Kind { Red, Green };

// Has one field for each way of reading that the tests need: whole number, float, enumeration,
// entity reference and list. The type's name without its namespace is what messages put before the
// field, as in Holder.count.
class Holder : public engine::Component {
public:
    int count = 0;
    float speed = 1;
    Kind kind = Kind::Red;
    // Written in the file as the id of an entity. It stays null when the id cannot be resolved.
    engine::Entity* other = nullptr;
    std::vector<glm::vec2> points;
    // The texts given here are the keys accepted in a scene file. A key without a Field, such as
    // the misspelt speeed below, is reported as unknown.
    static void Describe(engine::TypeBuilder<Holder>& t) {
        t.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("kind", &Holder::kind)
            .Field("other", &Holder::other)
            .Field("points", &Holder::points);
    }
};
ENGINE_REGISTER_COMPONENT(Holder)

}  // namespace

// A specialisation has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. The names follow the order of the
// enumerators: Red is 0 and Green is 1, so a 7 or a -1 in a file matches no value.
template <>
struct engine::EnumNames<Kind> {
    static constexpr std::array<const char*, 2> names{"Red", "Green"};
};

namespace {

using nlohmann::json;

// Builds from a document in memory. No level.json is read, the name merely heads the messages. An
// empty result means that the document had no problems.
std::vector<std::string> Build(const json& doc, engine::Scene& scene) {
    std::vector<std::string> errors;
    engine::Content::Build(doc, "level.json", scene, errors);
    return errors;
}

TEST(Content, ReadsFieldsAndReferences) {
    test::TestWorld world;
    world.LoadWith([](engine::Scene&) {});
    // Entity a refers to b, which comes later in the list, so references can be resolved only once
    // the entities exist.
    json doc = json::parse(R"({"entities": [
        {"id": "a", "position": [1, 2], "rotation": 90, "components": [
            {"type": "Holder", "count": 3, "speed": 2.5, "kind": "Green", "other": "b", "points": [[0,0],[1,1]]}]},
        {"id": "b", "tag": "Gate", "layer": "Walls", "active": false}
    ]})");
    auto errors = Build(doc, world.Scene());
    // The streamed part is evaluated on failure only, so errors[0] is not touched when the list is
    // empty. Stopping here also keeps the lookups below from following null pointers.
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* a = world.Scene().Find("a");
    auto* h = a->GetComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->kind, Kind::Green);
    EXPECT_EQ(h->other, world.Scene().Find("b"));
    EXPECT_EQ(h->points.size(), 2u);
    EXPECT_FLOAT_EQ(a->GetNode().LocalPosition().y, 2.0f);
    // The layer was given by name: Walls is layer number 6.
    EXPECT_EQ(h->other->layer, 6);
    EXPECT_FALSE(h->other->ActiveSelf());
}

// Each document holds a single fault and must give exactly one message, so a fault that set off
// further errors would fail the test too.
TEST(Content, ErrorsNameFileEntityAndField) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // The numbers are chosen to lie past a type's limit. The largest float is about 3.4e38, so
    // 1e39 does not fit. 4294967296 is 2 to the power 32, and cut to 32 bits it would become 0,
    // which is a valid count and a valid layer and would hide the mistake.
    const Case cases[] = {
        {R"({"entities":[{"id":"wall","components":[{"type":"Holder","count":"three"}]}]})",
         "level.json: entity 'wall': field 'Holder.count': expected a whole number, found a text"},
        {R"({"entities":[{"id":"wall","components":[{"type":"Holder","speeed":1}]}]})",
         "level.json: entity 'wall': field 'Holder.speeed': unknown field of Holder"},
        {R"({"entities":[{"id":"wall","components":[{"type":"Nope"}]}]})",
         "level.json: entity 'wall': field 'components': unknown component type \"Nope\""},
        {R"({"entities":[{"id":"wall","components":[{"type":"Holder","other":"ghost"}]}]})",
         "level.json: entity 'wall': field 'Holder.other': no entity with id 'ghost'"},
        {R"({"entities":[{"id":"wall","components":[{"type":"Holder","kind":"Blue"}]}]})",
         "level.json: entity 'wall': field 'Holder.kind': unknown value \"Blue\" of Kind"},
        {R"({"entities":[{"id":"wall","layer":"Nowhere"}]})",
         "level.json: entity 'wall': field 'layer': expected a layer number 0-31 or a layer name"},
        {R"({"entities":[{"id":"w"},{"id":"w"}]})", "level.json: entity 'w': field 'id': the id 'w' is used twice"},
        {R"({"entities":[{"id":"w","positon":[1,2]}]})", "level.json: entity 'w': field 'positon': unknown entity key"},
        {R"({"grod":{}})", "level.json: field 'grod': unknown section"},
        // Values of the wrong type or beyond their type's range: reported, never thrown or cast.
        {R"({"entities":[{"id":5}]})", "level.json: entity '(unnamed)': field 'id': expected a text, found a whole number"},
        {R"({"entities":[{"name":["x"]}]})", "level.json: entity '(unnamed)': field 'name': expected a text, found a list"},
        {R"({"entities":[{"id":"w","scale":1e300}]})",
         "level.json: entity 'w': field 'scale': the number 1e+300 is beyond the float range"},
        {R"({"entities":[{"id":"w","position":[1e300,0]}]})",
         "level.json: entity 'w': field 'position': expected numbers in the float range in the list"},
        {R"({"entities":[{"id":"w","rotation":-1e39}]})",
         "level.json: entity 'w': field 'rotation': expected an angle in degrees, found a number"},
        {R"({"entities":[{"id":"w","layer":4294967296}]})",
         "level.json: entity 'w': field 'layer': expected a layer number 0-31 or a layer name"},
        {R"({"entities":[{"id":"w","components":[{"type":"Holder","speed":1e39}]}]})",
         "level.json: entity 'w': field 'Holder.speed': the number 1e+39 is beyond the float range"},
        {R"({"entities":[{"id":"w","components":[{"type":"Holder","count":4294967296}]}]})",
         "level.json: entity 'w': field 'Holder.count': the number 4294967296 is out of range"},
        {R"({"entities":[{"id":"w","components":[{"type":"Holder","kind":7}]}]})",
         "level.json: entity 'w': field 'Holder.kind': no value 7 of Kind"},
    };
    for (const Case& c : cases) {
        // A new world for each case, because several documents use the same ids and would
        // otherwise meet each other's entities.
        test::TestWorld world;
        world.LoadWith([](engine::Scene&) {});
        auto errors = Build(json::parse(c.doc), world.Scene());
        ASSERT_EQ(errors.size(), 1u) << c.doc;
        EXPECT_EQ(errors[0], c.expected);
    }
}

// Lists name the item at fault; an enumeration takes a name or a number only.
TEST(Content, ListAndEnumErrorsNameTheValue) {
    // The expected texts leave out the file and entity, which are the same for each case and are
    // put in front when comparing.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type":"Holder","points":3})", "field 'Holder.points': expected a list, found a whole number"},
        {R"({"type":"Holder","points":[[0,0],[1]]})",
         "field 'Holder.points[1]': expected a list of 2 numbers, found a list"},
        {R"({"type":"Holder","kind":true})", "field 'Holder.kind': expected a value of Kind, found a boolean"},
        {R"({"type":"Holder","kind":-1})", "field 'Holder.kind': no value -1 of Kind"},
    };
    for (const auto& [component, expected] : cases) {
        test::TestWorld world;
        world.LoadWith([](engine::Scene&) {});
        // The nested braces make {"entities": [{"id": "w", "components": [component]}]}. The json
        // type turns a list of pairs that begin with a text into an object and other lists into
        // arrays, so each pair of braces counts.
        json doc = {{"entities", {{{"id", "w"}, {"components", {json::parse(component)}}}}}};
        auto errors = Build(doc, world.Scene());
        ASSERT_EQ(errors.size(), 1u) << component;
        EXPECT_EQ(errors[0], std::string("level.json: entity 'w': ") + expected);
    }
}

// Colours as "#rrggbb" or "#rrggbbaa" in either case, each pair read as the C library's "%2x" reads it.
TEST(Content, ColoursReadTheirHexPairs) {
    // Six digits leave alpha at 255. In #0A1b2C80 the pairs 0A, 1b, 2C and 80 are 10, 27, 44 and
    // 128. In #+f0000 the first pair is +f, a signed hexadecimal 15, followed by two pairs of 00.
    const std::pair<const char*, glm::vec4> good[] = {
        {"#ff8000", glm::vec4(255, 128, 0, 255) / 255.0f},
        {"#0A1b2C80", glm::vec4(10, 27, 44, 128) / 255.0f},
        {"#+f0000", glm::vec4(15, 0, 0, 255) / 255.0f},  // a sign, as the scan takes one
    };
    for (const auto& [text, expected] : good) {
        engine::FieldReader reader("level.json");
        glm::vec4 colour(0.0f);
        engine::FieldTraits<glm::vec4>::Read(json(text), colour, reader);
        EXPECT_TRUE(reader.Errors().empty()) << text;
        // Compared exactly, without a tolerance, so the reader has to arrive at the same floats as
        // a division of the bytes by 255.
        EXPECT_EQ(colour, expected) << text;
    }
    // In turn: letters that are not hexadecimal, too few digits, no leading #, and seven digits,
    // which is neither six nor eight. A refused text must leave the colour as it was, and the
    // starting 0.5 makes a partly written result visible.
    for (const char* text : {"#gg0000", "#ff80", "ff8000", "#ff8000f"}) {
        engine::FieldReader reader("level.json");
        glm::vec4 colour(0.5f);
        engine::FieldTraits<glm::vec4>::Read(json(text), colour, reader);
        ASSERT_EQ(reader.Errors().size(), 1u) << text;
        EXPECT_EQ(colour, glm::vec4(0.5f)) << text;
    }
}

TEST(Content, MalformedJsonFileIsReportedNotThrown) {
    auto path = std::filesystem::temp_directory_path() / "bubble_broken_scene.json";
    {
        // The text breaks off after a key. The unnamed stream closes at the end of the statement,
        // so the file is complete on disk before it is loaded.
        std::ofstream(path) << "{\"entities\": [ {\"id\": ";
    }
    test::TestWorld world;
    world.LoadWith([](engine::Scene&) {});
    std::vector<std::string> errors;
    // Failure comes back twice, as false and as one entry in the list. An exception leaving the
    // loader would fail the test.
    EXPECT_FALSE(engine::Content::LoadSceneFile(path, world.Scene(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos);
    std::filesystem::remove(path);
}

// A file read again is parsed again only when its text changed: every edit shows, a broken one is an error.
TEST(Content, SharedDocumentFollowsEveryEditOfItsFile) {
    test::TempFolder folder;
    const auto path = folder.path / "doc.json";
    // Replaces the whole file and reads it at once through the same path, so each call after the
    // first meets a path that was read before.
    auto read = [&path](const char* text, std::vector<std::string>& errors) {
        std::ofstream(path, std::ios::trunc) << text;
        return engine::Content::ReadJsonShared(path, errors);
    };
    std::vector<std::string> errors;
    const auto first = read("{\"n\": 1}", errors);
    ASSERT_TRUE(first);
    // Both texts are 8 characters long and written moments apart, so the file's size cannot tell
    // them apart and its time might not either.
    const auto edited = read("{\"n\": 2}", errors);  // as long as before
    ASSERT_TRUE(edited);
    EXPECT_EQ((*edited)["n"], 2);
    EXPECT_EQ((*first)["n"], 1);  // a holder of the old document keeps it whole
    EXPECT_FALSE(read("{\"n\": ", errors));
    // The list is not cleared between reads, so a size of 1 also shows that the two good reads
    // added nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos);
    // The same text as before the broken one: a failed read must not spoil the path for later
    // reads.
    const auto again = read("{\"n\": 2}", errors);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["n"], 2);
}

}  // namespace

namespace {

TEST(Content, ValidateAllReportsEveryBrokenFileByFileEntityAndField) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "bubble_validate_root";
    // The folder has a fixed name, so remains of a run that was cut short are cleared before the
    // new files are written.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    // Missing gets no file below, and Good is there to show that a sound scene adds no message.
    // The template Thing is not listed here, yet its fault is expected, so templates are checked
    // without being named in this list.
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Good", "Broken", "Missing"]})";
    std::ofstream(root / "scenes" / "Good.json") << R"({"entities": [{"id": "a"}]})";
    std::ofstream(root / "scenes" / "Broken.json")
        << R"({"entities": [{"id": "wall", "components": [{"type": "Holder", "speed": "fast"}]}]})";
    std::ofstream(root / "templates" / "Thing.json") << R"({"id": "thing", "components": [{"type": "Holder", "cnt": 1}]})";

    // ValidateAll works on the process-wide root. The old one is put back before the checks, which
    // need nothing but the collected messages.
    const fs::path saved = engine::Content::Root();
    engine::Content::SetRoot(root);
    std::vector<std::string> errors = engine::Content::ValidateAll();
    engine::Content::SetRoot(saved);
    fs::remove_all(root);

    auto has = [&](const std::string& needle) {
        // Searches for a part of a message, because the path of the temporary folder in front of
        // it differs between machines.
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(needle) != std::string::npos; });
    };
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(has("Broken.json: entity 'wall': field 'Holder.speed': expected a number, found a text"));
    EXPECT_TRUE(has("Thing.json: entity 'thing': field 'Holder.cnt': unknown field of Holder"));
    EXPECT_TRUE(has("Missing.json: listed in build.json but missing"));
}

}  // namespace

namespace {

// Files that once threw out of the loader (and aborted --validate): each is a listed problem now.
TEST(Content, ValidateAllReportsTypeErrorsAndTemplatesThatHoldThemselves) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "bubble_validate_types_root";
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Ids"]})";
    // Three entities with one fault each: the first must not keep the later ones from being
    // checked.
    std::ofstream(root / "scenes" / "Ids.json") << R"({"entities": [{"id": 5}, {"name": false}, {"template": "Loop"}]})";
    // Loop holds Ring and Ring holds Loop, so building either of them without a check would not
    // end.
    std::ofstream(root / "templates" / "Loop.json") << R"({"id": "loop", "children": [{"template": "Ring"}]})";
    std::ofstream(root / "templates" / "Ring.json") << R"({"id": "ring", "children": [{"template": "Loop"}]})";
    // The brackets match, so the nesting alone is at fault: 1000 levels against a limit of 128.
    // Such a limit keeps a parser that calls itself for each level from running out of stack.
    std::ofstream(root / "templates" / "Deep.json") << std::string(1000, '[') + std::string(1000, ']');

    const fs::path saved = engine::Content::Root();
    engine::Content::SetRoot(root);
    std::vector<std::string> errors = engine::Content::ValidateAll();
    engine::Content::SetRoot(saved);
    fs::remove_all(root);

    auto has = [&](const std::string& needle) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(needle) != std::string::npos; });
    };
    EXPECT_TRUE(has("Ids.json: entity '(unnamed)': field 'id': expected a text, found a whole number"));
    EXPECT_TRUE(has("Ids.json: entity '(unnamed)': field 'name': expected a text, found a boolean"));
    // Both names are expected, since the circle closes from either side: Loop leads through Ring
    // to Loop, and Ring leads through Loop to Ring.
    EXPECT_TRUE(has("the template \"Loop\" holds itself"));
    EXPECT_TRUE(has("the template \"Ring\" holds itself"));
    EXPECT_TRUE(has("Deep.json: not valid JSON: nested deeper than 128 levels"));
}

}  // namespace

namespace {

// A link in a loop or to nowhere, or a folder that may not be read, is a problem on the list: nothing
// is skipped in silence (the walk once threw at the loop and stopped at the folder).
TEST(Content, ValidateAllReportsEveryEntryItCannotRead) {
    namespace fs = std::filesystem;
    test::TempFolder temp;
    const fs::path root = temp.path;
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates" / "locked");
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Loop"]})";
    // The first argument is the target and the second the new link, so this link points to itself
    // and opening it fails with too many levels of links. The next one points to a file that does
    // not exist.
    fs::create_symlink(root / "scenes" / "Loop.json", root / "scenes" / "Loop.json");
    fs::create_symlink(root / "templates" / "nowhere.json", root / "templates" / "Gone.json");
    // This file is broken as well, but behind the locked folder it cannot be reached, so the
    // message has to be about the folder.
    std::ofstream(root / "templates" / "locked" / "Broken.json") << "{";
    // Done before the folder is locked, because a walk without root's rights could not enter it
    // afterwards. The iterator does not yield the root itself, hence the separate call after the
    // loop.
    for (const auto& entry : fs::recursive_directory_iterator(root)) test::HandToUnprivileged(entry.path());
    test::HandToUnprivileged(root);
    // Permission bits do not hold back root, so the child below has to drop its privileges before
    // this folder is truly closed to it.
    fs::permissions(root / "templates" / "locked", fs::perms::none);
    // The block runs in a child process, so the dropped privileges and the changed content root do
    // not reach the tests that follow. It reports through its exit code: 0 when the three messages
    // were found, 1 when one is absent, 3 when the privileges could not be dropped. The messages
    // go to stderr, where a failed check can show them.
    EXPECT_EXIT(
        {
            if (!test::DropPrivileges()) std::_Exit(3);
            engine::Content::SetRoot(root);
            const std::vector<std::string> errors = engine::Content::ValidateAll();
            auto has = [&](const std::string& needle) {
                return std::any_of(errors.begin(), errors.end(),
                                   [&](const std::string& e) { return e.find(needle) != std::string::npos; });
            };
            const bool fine = has("Loop.json: cannot be read (Too many levels of symbolic links)") &&
                              has("Gone.json: cannot be read (No such file or directory)") &&
                              has("locked: cannot be read (Permission denied)");
            for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::_Exit(fine ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The rights are given back so that the temporary folder can be emptied and removed at the end
    // of the test.
    fs::permissions(root / "templates" / "locked", fs::perms::owner_all);
}

}  // namespace

// Required fields and needed components.
namespace {

// A plain struct rather than a component, used as the item type of a list. It shows that required
// fields are also checked inside list items.
struct Link {
    engine::Entity* thing = nullptr;
    int amount = 0;
    static void Describe(engine::TypeBuilder<Link>& t) {
        // Required applies to the Field just before it, so thing must be set while amount may be
        // left out.
        t.Field("thing", &Link::thing).Required().Field("amount", &Link::amount);
    }
};

// Needs names the base class Collider2D, and a BoxCollider2D on the same entity satisfies it.
// Target and sprite are required, links is not, so a Needy without any links is valid.
class Needy : public engine::Component {
public:
    engine::Entity* target = nullptr;
    std::string sprite;
    std::vector<Link> links;
    static void Describe(engine::TypeBuilder<Needy>& t) {
        t.Needs<engine::Collider2D>()
            .Field("target", &Needy::target)
            .Required()
            .Field("sprite", &Needy::sprite)
            .Required()
            .Field("links", &Needy::links);
    }
};
ENGINE_REGISTER_COMPONENT(Needy)

TEST(Content, RequiredFieldsAndNeededComponentsAreReportedByFileEntityAndField) {
    const std::string good = R"({"type":"Needy","target":"b","sprite":"units/x"})";
    const std::string box = R"({"type":"BoxCollider2D"})";
    struct Case {
        std::string components;
        std::vector<std::string> expected;
    };
    // A reference that is present but null counts as not set, just like an absent key. In links[1]
    // the index counts from 0: the first item has its thing, the second has an amount only. The
    // Button case checks a component that the engine itself describes.
    const Case cases[] = {
        {good + "," + box, {}},
        {R"({"type":"Needy","sprite":"units/x"},)" + box,
         {"level.json: entity 'a': field 'Needy.target': required, but not set"}},
        {R"({"type":"Needy","target":null,"sprite":""},)" + box,
         {"level.json: entity 'a': field 'Needy.target': required, but not set",
          "level.json: entity 'a': field 'Needy.sprite': required, but not set"}},
        {good, {"level.json: entity 'a': field 'Needy': needs a Collider2D on the same entity"}},
        {R"({"type":"Needy","target":"b","sprite":"s","links":[{"thing":"b"},{"amount":2}]},)" + box,
         {"level.json: entity 'a': field 'Needy.links[1].thing': required, but not set"}},
        {R"({"type":"Button"})", {"level.json: entity 'a': field 'Button.onClick': required, but not set"}},
    };
    for (const Case& c : cases) {
        test::TestWorld world;
        world.LoadWith([](engine::Scene&) {});
        // The components go on entity a. Entity b is always there, so a reference to it resolves
        // and cannot add an error of its own.
        auto errors = Build(json::parse(R"({"entities":[{"id":"a","components":[)" + c.components + R"(]},{"id":"b"}]})"),
                            world.Scene());
        // Compares the whole list, so an extra message or another order fails as well. The first
        // case expects an empty list.
        EXPECT_EQ(errors, c.expected) << c.components;
    }
}

TEST(Content, RequiredFieldLeftToTheInstanceIsCheckedWhereTheTemplateIsUsed) {
    namespace fs = std::filesystem;
    test::TempFolder root;
    fs::create_directories(root.path / "scenes");
    fs::create_directories(root.path / "templates");
    std::ofstream(root.path / "scenes" / "build.json") << R"({"scenes": ["Set", "Unset"]})";
    // Leaves out the required target. That is no error in the template itself, since the entity
    // that uses it may still set the field.
    std::ofstream(root.path / "templates" / "Thing.json")
        << R"({"id": "thing", "components": [{"type": "Needy", "sprite": "s"}, {"type": "BoxCollider2D"}]})";
    // Names the target only. The sprite still comes from the template, so the two Needy entries
    // are merged into one; otherwise the sprite would be reported as not set. The target is the
    // entity's own id.
    std::ofstream(root.path / "scenes" / "Set.json")
        << R"({"entities": [{"id": "t", "template": "Thing", "components": [{"type": "Needy", "target": "t"}]}]})";
    std::ofstream(root.path / "scenes" / "Unset.json") << R"({"entities": [{"id": "t", "template": "Thing"}]})";

    const fs::path saved = engine::Content::Root();
    engine::Content::SetRoot(root.path);
    std::vector<std::string> errors = engine::Content::ValidateAll();
    engine::Content::SetRoot(saved);

    // A single message, from Unset: neither Set nor the template on its own is reported.
    ASSERT_EQ(errors.size(), 1u);
    // The message names the template's file, while t/thing, the id of the using entity and then
    // that of the template, tells which use left the field open.
    EXPECT_EQ(errors[0], (root.path / "templates" / "Thing.json").string() +
                             ": entity 't/thing': field 'Needy.target': required, but not set");
}

// Holds references to components instead of entities: the file names an entity, and the reader
// then has to find the Holder on it.
class Linker : public engine::Component {
public:
    std::vector<Holder*> peers;
    static void Describe(engine::TypeBuilder<Linker>& t) { t.Field("peers", &Linker::peers); }
};
ENGINE_REGISTER_COMPONENT(Linker)

// A component reference without that component names where it was written, also when resolving the
// references built templates in between (whose own problems name the reader as it was then).
TEST(Content, MissingComponentOfAReferenceNamesTheReferringField) {
    namespace fs = std::filesystem;
    test::TempFolder root;
    fs::create_directories(root.path / "templates");
    // Piece is sound. Plain has a Holder whose own reference leads nowhere, so building it reports
    // problems while the references of level.json are still being resolved.
    std::ofstream(root.path / "templates" / "Piece.json") << R"({"id": "piece", "components": [{"type": "Holder"}]})";
    std::ofstream(root.path / "templates" / "Plain.json")
        << R"({"id": "plain", "components": [{"type": "Holder", "other": "nobody"}]})";
    const fs::path saved = engine::Content::Root();
    engine::Content::SetRoot(root.path);
    test::TestWorld world;
    world.LoadWith([](engine::Scene&) {});
    // The middle entry is the one at fault, with a template reference on either side. A name that
    // starts with @ builds an entity from that template, whereas b is an entity of the document
    // without a Holder.
    const auto errors = Build(json::parse(R"({"entities": [
        {"id": "a", "components": [{"type": "Linker", "peers": ["@Piece", "b", "@Plain"]}]},
        {"id": "b"}]})"),
                              world.Scene());
    engine::Content::SetRoot(saved);

    // The order matters, as the lists are compared whole. The unknown id nobody gives two
    // messages: first a failed attempt to read it as a file in a folder named after the template,
    // then the missing id, this time under the name of Plain.json.
    const std::vector<std::string> expected = {
        "level.json: entity 'a': field 'Linker.peers[1]': entity 'b' has no Holder",
        "level.json: " + (root.path / "templates" / "Plain" / "nobody.json").string() +
            ": cannot be read (No such file or directory)",
        (root.path / "templates" / "Plain.json").string() +
            ": entity '@Plain/plain': field 'Holder.other': no entity with id 'nobody'",
    };
    EXPECT_EQ(errors, expected);
    const Linker* linker = world.Scene().Find("a")->GetComponent<Linker>();
    // A reference that fails keeps its place as null, so the entries after it do not move up.
    ASSERT_EQ(linker->peers.size(), 3u);
    EXPECT_EQ(linker->peers[0], world.Scene().Find("piece")->GetComponent<Holder>());
    // Needed beside the check above, which would also hold if both sides were null.
    EXPECT_NE(linker->peers[0], nullptr);
    EXPECT_EQ(linker->peers[1], nullptr);
    EXPECT_EQ(linker->peers[2], world.Scene().Find("plain")->GetComponent<Holder>());
}

}  // namespace

namespace outer {
// These types exist for their names alone: a template, a plain struct and a struct nested in
// another.
template <class A, class B>
struct Pair {};
struct Unit {
    struct Part {};
};
}  // namespace outer

// Content and its messages name types without namespaces, in template arguments as well.
TEST(ShortTypeNameTest, DropsNamespacesOfTheTypeAndOfItsTemplateArguments) {
    // Unit lies in outer and Kind in the unnamed namespace. Both prefixes go, inside the angle
    // brackets too.
    EXPECT_EQ(engine::ShortTypeName(typeid(outer::Pair<outer::Unit, Kind>)), "Pair<Unit, Kind>");
    // An enclosing struct is dropped like a namespace, so outer::Unit::Part becomes Part, and int
    // has nothing to lose.
    EXPECT_EQ(engine::ShortTypeName(typeid(outer::Pair<outer::Unit::Part, int>)), "Pair<Part, int>");
    EXPECT_EQ(engine::ShortTypeName(typeid(Holder)), "Holder");
}
