/*
 * Turns the compact grid section of a scene into ordinary entity descriptions in JSON: a grid
 * entity, holders as its children and units as children of their holders. Expand reads the ids,
 * spacing, looks and marks, then parses the rows into a Layout before building anything, because a
 * holder's neighbour lists may name cells from rows above and below it. The builders collect their
 * results in GridLists, from which the grid and the unit registry are put together. Objects refer
 * to each other by ids made from the grid id and cell coordinates. Mistakes go to the reader;
 * `entities` stays untouched until the final attaching steps.
 */
#include "game/grid/GridExpander.h"

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/units/BubbleController.h"

namespace game {

using nlohmann::json;

namespace {

// The lambda runs while this file's globals are initialised, and that is what ties the "grid" key
// to Expand. The bool exists just to give the call a place to run, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = [] {
    engine::Content::RegisterExpander("grid", &GridExpander::Expand);
    return true;
}();

// The table holds upper case letters; the side comes from the case of the letter in the row, lower
// case meaning a player unit.
struct KindLetter {
    char letter;
    BubbleType type;
};
constexpr KindLetter kKinds[] = {{'D', BubbleType::Dagger}, {'S', BubbleType::Spear},  {'W', BubbleType::Sword},
                                 {'R', BubbleType::Ranger}, {'H', BubbleType::Shield}, {'M', BubbleType::Money},
                                 {'U', BubbleType::Ultra}};

// Accepts either case and returns nullptr for an unknown letter. The cast to unsigned char is
// needed because std::toupper is undefined for negative char values.
const KindLetter* FindKind(char letter) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const KindLetter& k : kKinds)
        if (k.letter == upper) return &k;
    return nullptr;
}

// `letter`, `level`, `mark` and `unitId` have meaning only when `hasUnit` is set. A "-" token
// makes a gap and is never stored as a Cell.
struct Cell {
    int x = 0;
    int y = 0;
    bool isBase = false;
    bool hasUnit = false;
    char letter = 0;
    int level = 1;
    char mark = 0;  // an enemy behaviour: 'b' bomber, 'h' healer, 'a' armoured
    // Both ids are filled in by ParseRows, since ParseToken does not know the position; `unitId`
    // stays empty for a cell without a unit.
    std::string holderId;
    std::string unitId;
};

// The enemy behaviours a cell can add to its unit: the component (on the unit) and the look (a
// child made from a template), whose parts the component points at.
struct Mark {
    char letter;
    const char* component;
    const char* look;
    const char* parts[2];  // the component's fields that point at the look's parts of the same id
};

// An unused second part is nullptr, which BuildUnit skips. The part names serve twice, as field
// names of the component and as ids inside the look, so renaming one means changing both places.
const Mark kMarks[] = {
    {'b', "BomberEnemy", "enemies/BomberLook", {"fuse", "blast"}},
    {'h', "HealerEnemy", "enemies/HealerLook", {"pulse", nullptr}},
    {'a', "ArmouredEnemy", "enemies/ArmourLook", {"plate", "shards"}},
};

// Unlike FindKind this is case-sensitive: "b" is a mark, "B" is not.
const Mark* FindMark(char letter) {
    for (const Mark& m : kMarks)
        if (m.letter == letter) return &m;
    return nullptr;
}

// One token of a row: "." empty, "-" no cell, "D2" a unit (kind letter, optional level 1-9, optional
// enemy mark b/h/a), each cell token optionally followed by "*" for a base cell.
bool ParseToken(const std::string& token, Cell& cell, bool& isCell, std::string& problem) {
    // The token is peeled from its end: base star, then mark, then level. "D2b*" loses the star
    // and becomes "D2b", loses the mark and becomes "D2", and ends as an enemy of level 2 with
    // mark b on a base cell.
    isCell = true;
    std::string t = token;
    // Compared before the star is stripped, so "-*" is not a gap and fails below as a malformed
    // token.
    if (t == "-") {
        isCell = false;
        return true;
    }
    if (!t.empty() && t.back() == '*') {
        cell.isBase = true;
        t.pop_back();
    }
    // Also reached by ".*", an empty base cell. A lone "*" is an empty text by now and is rejected
    // by the next test.
    if (t == ".") return true;
    if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) {
        problem = "expected \".\", \"-\" or a unit letter with an optional level and \"*\"";
        return false;
    }
    if (!FindKind(t[0])) {
        problem = std::string("unknown unit letter '") + t[0] + "' (D S W R H M U, lower case for player units)";
        return false;
    }
    cell.hasUnit = true;
    cell.letter = t[0];
    // The length test keeps a single "d" a player unit instead of reading its letter as a mark. An
    // upper case or digit ending is left for the level check.
    if (t.size() >= 2 && std::islower(static_cast<unsigned char>(t.back()))) {
        cell.mark = t.back();
        t.pop_back();
        if (!FindMark(cell.mark)) {
            problem = std::string("unknown enemy mark '") + cell.mark + "' (b bomber, h healer, a armoured)";
            return false;
        }
        if (std::islower(static_cast<unsigned char>(t[0]))) {
            problem = "only enemy units take a behaviour mark";
            return false;
        }
    }
    if (t.size() == 1) return true;
    // One digit from 1 to 9, so "D0" and "D10" are errors, while a plain "D" has already returned
    // with the default level 1.
    if (t.size() == 2 && t[1] >= '1' && t[1] <= '9') {
        cell.level = t[1] - '0';
        // "d1" is accepted because it says the same as "d"; "d2" is refused.
        if (cell.level > 1 && std::islower(static_cast<unsigned char>(t[0]))) {
            problem = "player units always start at level 1";
            return false;
        }
        return true;
    }
    problem = "a unit is a letter and one level digit 1-9";
    return false;
}

// Writes `a` and `b` only when both numbers are good, so the caller's defaults survive a missing
// or malformed key. Both cases return false, but a missing key is not reported.
bool ReadPair(const json& section, const char* key, float& a, float& b, engine::FieldReader& reader) {
    if (!section.contains(key)) return false;
    engine::FieldReader::FieldScope f(reader, key);
    const json& v = section[key];
    float x = 0.0f, y = 0.0f;
    if (!v.is_array() || v.size() != 2 || !engine::JsonToFloat(v[0], x) || !engine::JsonToFloat(v[1], y)) {
        reader.Error("expected [x, y], two numbers in the float range");
        return false;
    }
    a = x;
    b = y;
    return true;
}

// Returns an empty text both for a missing key, silently, and for a bad value, with an error. A
// caller that must tell them apart has to check for the key first, as Expand does for "id".
std::string ReadId(const json& section, const char* key, engine::FieldReader& reader) {
    if (!section.contains(key)) return {};
    engine::FieldReader::FieldScope f(reader, key);
    if (!section[key].is_string() || section[key].get<std::string>().empty()) {
        reader.Error("expected an entity id");
        return {};
    }
    return section[key].get<std::string>();
}

// An entity description in a list (and its children), by id.
json* FindEntity(json& list, const std::string& id) {
    // Depth first, so an entity's children are searched before its next sibling and the first
    // match wins. The pointer leads into the list itself and must be used before the list changes.
    if (!list.is_array()) return nullptr;
    for (json& e : list) {
        if (!e.is_object()) continue;
        if (e.contains("id") && e["id"].is_string() && e["id"].get<std::string>() == id) return &e;
        if (e.contains("children"))
            if (json* found = FindEntity(e["children"], id)) return found;
    }
    return nullptr;
}

// The unit component type of an entity description: the first component type that is a
// BubbleController (UltraBubble for the ultra unit), looked up through templates.
std::string UnitComponentType(const json& desc, int depth = 0) {
    // The description's own components are tried before its template's. If no unit component turns
    // up along the chain, the name of BubbleController itself is the answer.
    const engine::TypeInfo& unitType = engine::ComponentType<BubbleController>();
    if (desc.contains("components") && desc["components"].is_array())
        for (const json& c : desc["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const engine::TypeInfo* t = engine::TypeRegistry::Get().Find(c["type"].get<std::string>());
            if (t && t->IsA(unitType)) return t->name;
        }
    // The depth limit ends the walk when templates refer to each other in a circle.
    if (depth < 8 && desc.contains("template") && desc["template"].is_string()) {
        std::vector<std::string> ignored;  // a missing template is reported when the scene is built
        if (const auto inner = engine::Content::ReadJsonShared(
                engine::Content::TemplatePath(desc["template"].get<std::string>()), ignored))
            return UnitComponentType(*inner, depth + 1);
    }
    return unitType.name;
}

// A template name or an inline entity description, as written in the section.
bool ReadLook(const json& value, json& out, engine::FieldReader& reader) {
    if (value.is_string()) {
        std::string name = value.get<std::string>();
        if (!name.empty() && name[0] == '@') name.erase(0, 1);  // "@units/DaggerEnemy", as references write it
        if (name.empty()) {
            reader.Error("expected a template name or an entity description");
            return false;
        }
        out = json{{"template", name}};
        return true;
    }
    if (value.is_object()) {
        out = value;
        // One look serves many cells, and the builders give each copy its own id.
        out.erase("id");
        return true;
    }
    reader.Error("expected a template name or an entity description");
    return false;
}

// `letter` must be known to FindKind, as the result is used without a check; ParseToken has made
// sure of that for cells with a unit.
std::string DefaultTemplate(char letter) {
    const KindLetter* k = FindKind(letter);
    bool player = std::islower(static_cast<unsigned char>(letter));
    return std::string("units/") + BubbleTypeName(k->type) + (player ? "Player" : "Enemy");
}

// The comma keeps positions apart that would otherwise run together, such as (1, 23) and (12, 3).
std::string PosKey(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The array under `key`, made one when it is missing or not an array.
json& ArrayAt(json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_array()) object[key] = json::array();
    return object[key];
}

// Reports unknown keys without stopping the expansion. A new key of the section has to be added to
// this list as well as to the code that reads it.
void CheckKeys(const json& section, engine::FieldReader& reader) {
    static const char* const kKeys[] = {"id",    "name",  "parent", "position", "origin",      "spacing",
                                        "units", "holder", "rows",  "comment",  "unitsManager", "marks"};
    for (auto it = section.begin(); it != section.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) {
            engine::FieldReader::FieldScope f(reader, it.key());
            reader.Error("unknown key of the grid section");
        }
    }
}

// Unit looks by letter: the section's own, then the default templates.
std::map<char, json> ReadUnitLooks(const json& section, engine::FieldReader& reader) {
    // Keys keep their case, so "D" and "d" have separate looks. A bad entry is reported and left
    // out, and BuildUnit then falls back to the default template for that letter.
    std::map<char, json> looks;
    if (!section.contains("units")) return looks;
    engine::FieldReader::FieldScope f(reader, "units");
    const json& units = section["units"];
    if (!units.is_object()) {
        reader.Error("expected an object of unit letters");
        return looks;
    }
    for (auto it = units.begin(); it != units.end(); ++it) {
        engine::FieldReader::FieldScope k(reader, it.key());
        if (it.key().size() != 1 || !FindKind(it.key()[0])) {
            reader.Error("expected one unit letter (D S W R H M U, lower case for player units)");
            continue;
        }
        json look;
        if (ReadLook(it.value(), look, reader)) looks[it.key()[0]] = std::move(look);
    }
    return looks;
}

// Fields of the behaviour components by mark letter ("marks": {"b": {"blastDamage": 30}}), for every
// marked unit of the section.
std::map<char, json> ReadMarks(const json& section, engine::FieldReader& reader) {
    std::map<char, json> marks;
    if (!section.contains("marks")) return marks;
    engine::FieldReader::FieldScope f(reader, "marks");
    const json& all = section["marks"];
    if (!all.is_object()) {
        reader.Error("expected an object of enemy marks (b h a)");
        return marks;
    }
    for (auto it = all.begin(); it != all.end(); ++it) {
        engine::FieldReader::FieldScope k(reader, it.key());
        if (it.key().size() != 1 || !FindMark(it.key()[0])) {
            reader.Error("expected an enemy mark (b bomber, h healer, a armoured)");
            continue;
        }
        // "type" is refused because BuildUnit copies these fields over the behaviour component and
        // would replace its type.
        if (!it.value().is_object() || it.value().contains("type")) {
            reader.Error("expected an object of the behaviour's fields");
            continue;
        }
        marks[it.key()[0]] = it.value();
    }
    return marks;
}

// Gives an empty object when the key is missing or wrong, so BuildHolder can still fill in a plain
// holder.
json ReadHolderLook(const json& section, engine::FieldReader& reader) {
    json holderLook = json::object();
    if (section.contains("holder")) {
        engine::FieldReader::FieldScope f(reader, "holder");
        if (!ReadLook(section["holder"], holderLook, reader)) holderLook = json::object();
    }
    return holderLook;
}

// `byPos` holds indices into `cells` rather than pointers, which would dangle as the vector grows
// during parsing.
struct Layout {
    std::vector<Cell> cells;
    std::map<std::string, size_t> byPos;
    int rowCount = 0;
    int maxColumns = 0;

    // nullptr stands for a gap or a position outside the grid, which is how the neighbour lists
    // come to leave those out. The pointer is good as long as `cells` does not change.
    const std::string* HolderIdAt(int x, int y) const {
        auto it = byPos.find(PosKey(x, y));
        return it == byPos.end() ? nullptr : &cells[it->second].holderId;
    }
};

// The rows, top line first: the last line is row 0, next to the launcher.
bool ParseRows(const json& section, const std::string& gridId, Layout& layout, engine::FieldReader& reader) {
    if (!section.contains("rows") || !section["rows"].is_array() || section["rows"].empty()) {
        engine::FieldReader::FieldScope f(reader, "rows");
        reader.Error("expected a list of rows (texts), top row first");
        return false;
    }
    const json& rows = section["rows"];
    layout.rowCount = static_cast<int>(rows.size());
    // A bad row or token clears this and parsing goes on, so one run reports the mistakes of the
    // whole section.
    bool ok = true;
    for (int line = 0; line < layout.rowCount; ++line) {
        engine::FieldReader::FieldScope f(reader, "rows[" + std::to_string(line) + "]");
        if (!rows[static_cast<size_t>(line)].is_string()) {
            reader.Error("expected a text of cells");
            ok = false;
            continue;
        }
        const int y = layout.rowCount - 1 - line;
        std::istringstream in(rows[static_cast<size_t>(line)].get<std::string>());
        std::string token;
        int x = 0;
        // `x` advances in the loop header, so gaps and faulty tokens still take up a column: in "D
        // - S" the last unit stands at x = 2.
        for (; in >> token; ++x) {
            Cell cell;
            bool isCell = true;
            std::string problem;
            if (!ParseToken(token, cell, isCell, problem)) {
                reader.Error("cell " + std::to_string(x) + " \"" + token + "\": " + problem);
                ok = false;
                continue;
            }
            if (!isCell) continue;
            cell.x = x;
            cell.y = y;
            // For a grid called "grid", the cell at x = 2, y = 0 gets the holder id "grid.h2_0"
            // and the unit id "grid.u2_0".
            cell.holderId = gridId + ".h" + std::to_string(x) + "_" + std::to_string(y);
            if (cell.hasUnit) cell.unitId = gridId + ".u" + std::to_string(x) + "_" + std::to_string(y);
            layout.byPos[PosKey(x, y)] = layout.cells.size();
            layout.cells.push_back(cell);
        }
        if (x > layout.maxColumns) layout.maxColumns = x;
    }
    return ok;
}

// Holders in list order: bottom row first, left to right (the tie-break order of the searches).
std::vector<size_t> HolderOrder(const Layout& layout) {
    std::vector<size_t> order;
    // Cells are stored top row first, so they are gathered row by row from y = 0; within a row
    // they already run left to right.
    for (int y = 0; y < layout.rowCount; ++y)
        for (size_t i = 0; i < layout.cells.size(); ++i)
            if (layout.cells[i].y == y) order.push_back(i);
    return order;
}

// The holder component with its neighbours as the holders would find them: even rows sit half a
// cell towards higher x.
json HolderComponent(const Cell& c, const Layout& layout) {
    // This parity rule must match the half-cell shift in BuildHolder. Cell (2, 0) sits at 2.5
    // cells and touches (2, 1) and (3, 1) at 2 and 3; cell (2, 1) touches (1, 0) and (2, 0) at 1.5
    // and 2.5.
    const bool even = (c.y & 1) == 0;
    const int frontBackX[2] = {even ? c.x : c.x - 1, even ? c.x + 1 : c.x};
    json front = json::array(), side = json::array(), back = json::array();
    for (int dx : {-1, 1})
        if (const std::string* id = layout.HolderIdAt(c.x + dx, c.y)) side.push_back(*id);
    for (int fx : frontBackX)
        if (const std::string* id = layout.HolderIdAt(fx, c.y + 1)) front.push_back(*id);
    for (int bx : frontBackX)
        if (const std::string* id = layout.HolderIdAt(bx, c.y - 1)) back.push_back(*id);
    // Copied before the three lists are moved into the result below. The order is front, side,
    // back.
    json all = front;
    for (const json& id : side) all.push_back(id);
    for (const json& id : back) all.push_back(id);
    return {{"type", "BubbleHolder"},
            {"gridPos", {c.x, c.y}},
            {"isBase", c.isBase},
            {"frontNeighbours", std::move(front)},
            {"sideNeighbours", std::move(side)},
            {"backNeighbours", std::move(back)},
            {"allNeighbours", std::move(all)}};
}

// `unitTypes` keeps each letter's unit component type for the rest of the section: it depends only on the
// letter's look, and finding it may read the templates.
json BuildUnit(const Cell& c, const std::map<char, json>& looks, const std::map<char, json>& marks,
               std::map<char, std::string>& unitTypes) {
    // Works on a copy of the look, so units sharing a letter do not affect each other. The id and
    // position are then overwritten, while a name given by the look is kept.
    auto look = looks.find(c.letter);
    json unit = look != looks.end() ? look->second : json{{"template", DefaultTemplate(c.letter)}};
    const bool player = std::islower(static_cast<unsigned char>(c.letter)) != 0;
    unit["id"] = c.unitId;
    if (!unit.contains("name"))
        unit["name"] = std::string(BubbleTypeName(FindKind(c.letter)->type)) + (player ? " " : " enemy ") +
                       std::to_string(c.x) + "," + std::to_string(c.y);
    // The unit is a child of its holder, so zero puts it at the holder's position.
    unit["position"] = {0.0f, 0.0f};
    auto known = unitTypes.find(c.letter);
    // The type is looked up before the unit's own component is appended below, so it comes from
    // the look or its templates.
    if (known == unitTypes.end()) known = unitTypes.emplace(c.letter, UnitComponentType(unit)).first;
    json unitComponent = {{"type", known->second},
                          {"bubbleType", BubbleTypeName(FindKind(c.letter)->type)},
                          {"isPlayer", player},
                          {"level", c.level},
                          {"bubbleHolder", c.holderId}};
    ArrayAt(unit, "components").push_back(std::move(unitComponent));
    if (const Mark* mark = c.mark ? FindMark(c.mark) : nullptr) {
        // For unit "grid.u2_3" with mark b the look gets the id "grid.u2_3.BomberEnemy", and the
        // field "fuse" refers to "grid.u2_3.BomberEnemy/fuse".
        const std::string lookId = c.unitId + "." + mark->component;
        json behaviour = {{"type", mark->component}};
        for (const char* part : mark->parts)
            if (part) behaviour[part] = lookId + "/" + part;
        auto tuned = marks.find(c.mark);
        // Copied after the part references, so a section field of the same name replaces the
        // reference.
        if (tuned != marks.end())
            for (auto it = tuned->second.begin(); it != tuned->second.end(); ++it) behaviour[it.key()] = it.value();
        ArrayAt(unit, "components").push_back(std::move(behaviour));
        ArrayAt(unit, "children").push_back(json{{"id", lookId}, {"template", mark->look}});
    }
    return unit;
}

// Filled by BuildHolder one cell at a time, so `holders` and `holderIds` run in parallel and the
// unit lists follow the holder order too.
struct GridLists {
    json holders = json::array();
    json holderIds = json::array();
    json enemyIds = json::array();
    json playerIds = json::array();
    std::map<char, std::string> unitTypes;  // by letter
};

struct Placement {
    float originX = 0.0f;
    float originY = 0.0f;
    float spacingX = 1.0f;
    float spacingY = 0.866f;
};

void BuildHolder(const Cell& c, const Layout& layout, const Placement& at, const json& holderLook,
                 const std::map<char, json>& looks, const std::map<char, json>& marks, GridLists& lists) {
    json holderComponent = HolderComponent(c, layout);
    json holder = holderLook;
    holder["id"] = c.holderId;
    holder["name"] = "Holder " + std::to_string(c.x) + "," + std::to_string(c.y);
    const bool even = (c.y & 1) == 0;
    // With the origin at 0 and default spacing, cell (2, 0) lands at (2.5, 0) and cell (2, 1) at
    // (2, 0.866).
    const float px = at.originX + (static_cast<float>(c.x) + (even ? 0.5f : 0.0f)) * at.spacingX;
    const float py = at.originY + static_cast<float>(c.y) * at.spacingY;
    holder["position"] = {px, py};
    if (c.hasUnit) {
        // The link is written on both sides: the holder names its unit here, and BuildUnit names
        // the holder in the unit's component.
        holderComponent["bubbleController"] = c.unitId;
        ArrayAt(holder, "children").push_back(BuildUnit(c, looks, marks, lists.unitTypes));
        const bool player = std::islower(static_cast<unsigned char>(c.letter)) != 0;
        (player ? lists.playerIds : lists.enemyIds).push_back(c.unitId);
    }
    ArrayAt(holder, "components").push_back(std::move(holderComponent));
    lists.holders.push_back(std::move(holder));
    lists.holderIds.push_back(c.holderId);
}

// Adds `value` to the `member` array of the entity `id` names (the key `key` of the section).
bool AttachTo(json& entities, const std::string& id, const char* key, const char* member, json value,
              engine::FieldReader& reader) {
    // The target must already be in `entities`. If it is not, the error is filed under the section
    // key that named it, and `value` is dropped.
    json* target = FindEntity(entities, id);
    if (!target) {
        engine::FieldReader::FieldScope f(reader, key);
        reader.Error("no entity with id '" + id + "' in \"entities\"");
        return false;
    }
    ArrayAt(*target, member).push_back(std::move(value));
    return true;
}

}  // namespace

void GridExpander::Expand(const json& section, json& entities, engine::FieldReader& reader) {
    if (!section.is_object()) {
        reader.Error("expected an object with \"rows\"");
        return;
    }
    CheckKeys(section, reader);

    // A missing id becomes "grid", so an empty one here means that ReadId has already reported a
    // bad value.
    std::string gridId = section.contains("id") ? ReadId(section, "id", reader) : std::string("grid");
    if (gridId.empty()) return;
    std::string parentId = ReadId(section, "parent", reader);
    std::string managerId = ReadId(section, "unitsManager", reader);

    Placement at;
    const bool spacingRead = ReadPair(section, "spacing", at.spacingX, at.spacingY, reader);
    // The defaults are positive, so only a pair taken from the section needs the test.
    if (spacingRead && (at.spacingX <= 0.0f || at.spacingY <= 0.0f)) {
        engine::FieldReader::FieldScope f(reader, "spacing");
        reader.Error("cell spacing must be above 0");
        return;
    }
    float posX = 0.0f, posY = 0.0f;
    ReadPair(section, "position", posX, posY, reader);

    const std::map<char, json> looks = ReadUnitLooks(section, reader);
    const json holderLook = ReadHolderLook(section, reader);
    const std::map<char, json> marks = ReadMarks(section, reader);

    Layout layout;
    // One faulty row or token drops the whole grid rather than building it with holes.
    if (!ParseRows(section, gridId, layout, reader)) return;

    // Cell (0, 0) sits at the origin; without one the widest row is centred on the grid's node.
    at.originX = -(static_cast<float>(layout.maxColumns - 1) + 0.5f) * at.spacingX * 0.5f;
    // With 5 columns and spacing 1 the x origin above is -2.25. Odd rows then run from -2.25 to
    // 1.75 and even rows from -1.75 to 2.25, so together they are centred on 0.
    at.originY = 0.0f;
    ReadPair(section, "origin", at.originX, at.originY, reader);

    GridLists lists;
    for (size_t i : HolderOrder(layout)) BuildHolder(layout.cells[i], layout, at, holderLook, looks, marks, lists);

    json grid = {{"id", gridId},
                 {"name", section.contains("name") && section["name"].is_string() ? section["name"].get<std::string>()
                                                                                   : std::string("Grid")},
                 {"position", {posX, posY}},
                 {"components",
                  json::array({json{{"type", "BubblesGridManager"}, {"bubblesHolders", lists.holderIds}}})},
                 {"children", std::move(lists.holders)}};

    json registry = {{"type", "BubblesManager"},
                     {"enemyUnits", lists.enemyIds},
                     {"playerUnits", lists.playerIds},
                     {"pushingWall", gridId}};
    // Without "unitsManager" the registry sits on the grid entity beside its manager. Otherwise it
    // joins the named entity, and if that is not found the grid is not added either.
    if (managerId.empty())
        grid["components"].push_back(registry);
    else if (!AttachTo(entities, managerId, "unitsManager", "components", std::move(registry), reader))
        return;

    // Comes last because the grid is moved away here, after its components are complete.
    if (parentId.empty())
        entities.push_back(std::move(grid));
    else
        AttachTo(entities, parentId, "parent", "children", std::move(grid), reader);
}

}  // namespace game
