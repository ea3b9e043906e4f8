#include "game/grid/GridExpander.h"

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/units/BubbleController.h"

using nlohmann::json;

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    engine::Content::RegisterExpander("grid", &GridExpander::Expand);
    return true;
}();

struct KindLetter {
    char letter;
    BubbleType type;
};
constexpr KindLetter kKinds[] = {{'D', BubbleType::Dagger}, {'S', BubbleType::Spear},  {'W', BubbleType::Sword},
                                 {'R', BubbleType::Ranger}, {'H', BubbleType::Shield}, {'M', BubbleType::Money},
                                 {'U', BubbleType::Ultra}};

const KindLetter* FindKind(char letter) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const KindLetter& k : kKinds)
        if (k.letter == upper) return &k;
    return nullptr;
}

struct Cell {
    int x = 0;
    int y = 0;
    bool isBase = false;
    bool hasUnit = false;
    char letter = 0;
    int level = 1;
    std::string holderId;
    std::string unitId;
};

// One token of a row: "." empty, "-" no cell, "D2" a unit (kind letter, optional level 1-9),
// each cell token optionally followed by "*" for a base cell.
bool ParseToken(const std::string& token, Cell& cell, bool& isCell, std::string& problem) {
    isCell = true;
    std::string t = token;
    if (t == "-") {
        isCell = false;
        return true;
    }
    if (!t.empty() && t.back() == '*') {
        cell.isBase = true;
        t.pop_back();
    }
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
    if (t.size() == 1) return true;
    if (t.size() == 2 && t[1] >= '1' && t[1] <= '9') {
        cell.level = t[1] - '0';
        if (cell.level > 1 && std::islower(static_cast<unsigned char>(t[0]))) {
            problem = "player units always start at level 1";
            return false;
        }
        return true;
    }
    problem = "a unit is a letter and one level digit 1-9";
    return false;
}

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
    const engine::TypeInfo& unitType = engine::ComponentType<BubbleController>();
    if (desc.contains("components") && desc["components"].is_array())
        for (const json& c : desc["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const engine::TypeInfo* t = engine::TypeRegistry::Get().Find(c["type"].get<std::string>());
            if (t && t->IsA(unitType)) return t->name;
        }
    if (depth < 8 && desc.contains("template") && desc["template"].is_string()) {
        json inner;
        std::vector<std::string> ignored;  // a missing template is reported when the scene is built
        if (engine::Content::ReadJson(engine::Content::TemplatePath(desc["template"].get<std::string>()), inner,
                                      ignored))
            return UnitComponentType(inner, depth + 1);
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
        out.erase("id");
        return true;
    }
    reader.Error("expected a template name or an entity description");
    return false;
}

std::string DefaultTemplate(char letter) {
    const KindLetter* k = FindKind(letter);
    bool player = std::islower(static_cast<unsigned char>(letter));
    return std::string("units/") + BubbleTypeName(k->type) + (player ? "Player" : "Enemy");
}

std::string PosKey(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

void GridExpander::Expand(const json& section, json& entities, engine::FieldReader& reader) {
    if (!section.is_object()) {
        reader.Error("expected an object with \"rows\"");
        return;
    }
    static const char* const kKeys[] = {"id",    "name",  "parent", "position", "origin",      "spacing",
                                        "units", "holder", "rows",  "comment",  "unitsManager"};
    for (auto it = section.begin(); it != section.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) {
            engine::FieldReader::FieldScope f(reader, it.key());
            reader.Error("unknown key of the grid section");
        }
    }

    std::string gridId = section.contains("id") ? ReadId(section, "id", reader) : std::string("grid");
    if (gridId.empty()) return;
    std::string parentId = ReadId(section, "parent", reader);
    std::string managerId = ReadId(section, "unitsManager", reader);

    float spacingX = 1.0f, spacingY = 0.866f;
    if (ReadPair(section, "spacing", spacingX, spacingY, reader) && (spacingX <= 0.0f || spacingY <= 0.0f)) {
        engine::FieldReader::FieldScope f(reader, "spacing");
        reader.Error("cell spacing must be above 0");
        return;
    }
    float posX = 0.0f, posY = 0.0f;
    ReadPair(section, "position", posX, posY, reader);

    // Unit looks by letter: the section's own, then the default templates.
    std::map<char, json> looks;
    if (section.contains("units")) {
        engine::FieldReader::FieldScope f(reader, "units");
        const json& units = section["units"];
        if (!units.is_object()) {
            reader.Error("expected an object of unit letters");
        } else {
            for (auto it = units.begin(); it != units.end(); ++it) {
                engine::FieldReader::FieldScope k(reader, it.key());
                if (it.key().size() != 1 || !FindKind(it.key()[0])) {
                    reader.Error("expected one unit letter (D S W R H M U, lower case for player units)");
                    continue;
                }
                json look;
                if (ReadLook(it.value(), look, reader)) looks[it.key()[0]] = std::move(look);
            }
        }
    }
    json holderLook = json::object();
    if (section.contains("holder")) {
        engine::FieldReader::FieldScope f(reader, "holder");
        if (!ReadLook(section["holder"], holderLook, reader)) holderLook = json::object();
    }

    // The rows, top line first: the last line is row 0, next to the launcher.
    if (!section.contains("rows") || !section["rows"].is_array() || section["rows"].empty()) {
        engine::FieldReader::FieldScope f(reader, "rows");
        reader.Error("expected a list of rows (texts), top row first");
        return;
    }
    const json& rows = section["rows"];
    const int rowCount = static_cast<int>(rows.size());
    std::vector<Cell> cells;
    std::map<std::string, size_t> byPos;
    int maxColumns = 0;
    bool ok = true;
    for (int line = 0; line < rowCount; ++line) {
        engine::FieldReader::FieldScope f(reader, "rows[" + std::to_string(line) + "]");
        if (!rows[static_cast<size_t>(line)].is_string()) {
            reader.Error("expected a text of cells");
            ok = false;
            continue;
        }
        const int y = rowCount - 1 - line;
        std::istringstream in(rows[static_cast<size_t>(line)].get<std::string>());
        std::string token;
        int x = 0;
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
            cell.holderId = gridId + ".h" + std::to_string(x) + "_" + std::to_string(y);
            if (cell.hasUnit) cell.unitId = gridId + ".u" + std::to_string(x) + "_" + std::to_string(y);
            byPos[PosKey(x, y)] = cells.size();
            cells.push_back(cell);
        }
        if (x > maxColumns) maxColumns = x;
    }
    if (!ok) return;

    // Cell (0, 0) sits at the origin; without one the widest row is centred on the grid's node.
    float originX = -(static_cast<float>(maxColumns - 1) + 0.5f) * spacingX * 0.5f, originY = 0.0f;
    ReadPair(section, "origin", originX, originY, reader);

    // Holders in list order: bottom row first, left to right (the tie-break order of the searches).
    std::vector<size_t> order;
    for (int y = 0; y < rowCount; ++y)
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].y == y) order.push_back(i);

    auto idAt = [&](int x, int y) -> const std::string* {
        auto it = byPos.find(PosKey(x, y));
        return it == byPos.end() ? nullptr : &cells[it->second].holderId;
    };

    json holders = json::array();
    json holderIds = json::array();
    json enemyIds = json::array();
    json playerIds = json::array();
    for (size_t i : order) {
        const Cell& c = cells[i];
        // Neighbours as the holders would find them: even rows sit half a cell towards higher x.
        const bool even = (c.y & 1) == 0;
        const int frontBackX[2] = {even ? c.x : c.x - 1, even ? c.x + 1 : c.x};
        json front = json::array(), side = json::array(), back = json::array();
        for (int dx : {-1, 1})
            if (const std::string* id = idAt(c.x + dx, c.y)) side.push_back(*id);
        for (int fx : frontBackX)
            if (const std::string* id = idAt(fx, c.y + 1)) front.push_back(*id);
        for (int bx : frontBackX)
            if (const std::string* id = idAt(bx, c.y - 1)) back.push_back(*id);
        json all = front;
        for (const json& id : side) all.push_back(id);
        for (const json& id : back) all.push_back(id);

        json holderComponent = {{"type", "BubbleHolder"},
                                {"gridPos", {c.x, c.y}},
                                {"isBase", c.isBase},
                                {"frontNeighbours", front},
                                {"sideNeighbours", side},
                                {"backNeighbours", back},
                                {"allNeighbours", all}};
        json holder = holderLook;
        holder["id"] = c.holderId;
        holder["name"] = "Holder " + std::to_string(c.x) + "," + std::to_string(c.y);
        const float px = originX + (static_cast<float>(c.x) + (even ? 0.5f : 0.0f)) * spacingX;
        const float py = originY + static_cast<float>(c.y) * spacingY;
        holder["position"] = {px, py};

        if (c.hasUnit) {
            holderComponent["bubbleController"] = c.unitId;
            json unit;
            auto look = looks.find(c.letter);
            unit = look != looks.end() ? look->second : json{{"template", DefaultTemplate(c.letter)}};
            const bool player = std::islower(static_cast<unsigned char>(c.letter)) != 0;
            unit["id"] = c.unitId;
            if (!unit.contains("name"))
                unit["name"] = std::string(BubbleTypeName(FindKind(c.letter)->type)) + (player ? " " : " enemy ") +
                               std::to_string(c.x) + "," + std::to_string(c.y);
            unit["position"] = {0.0f, 0.0f};
            json unitComponent = {{"type", UnitComponentType(unit)},
                                  {"bubbleType", BubbleTypeName(FindKind(c.letter)->type)},
                                  {"isPlayer", player},
                                  {"level", c.level},
                                  {"bubbleHolder", c.holderId}};
            if (!unit.contains("components") || !unit["components"].is_array()) unit["components"] = json::array();
            unit["components"].push_back(unitComponent);
            if (!holder.contains("children") || !holder["children"].is_array()) holder["children"] = json::array();
            holder["children"].push_back(unit);
            (player ? playerIds : enemyIds).push_back(c.unitId);
        }
        if (!holder.contains("components") || !holder["components"].is_array()) holder["components"] = json::array();
        holder["components"].push_back(holderComponent);
        holders.push_back(holder);
        holderIds.push_back(c.holderId);
    }

    json grid = {{"id", gridId},
                 {"name", section.contains("name") && section["name"].is_string() ? section["name"].get<std::string>()
                                                                                   : std::string("Grid")},
                 {"position", {posX, posY}},
                 {"components", json::array({json{{"type", "BubblesGridManager"}, {"bubblesHolders", holderIds}}})},
                 {"children", holders}};

    json registry = {{"type", "BubblesManager"},
                     {"enemyUnits", enemyIds},
                     {"playerUnits", playerIds},
                     {"pushingWall", gridId}};
    if (managerId.empty()) {
        grid["components"].push_back(registry);
    } else {
        json* manager = FindEntity(entities, managerId);
        if (!manager) {
            engine::FieldReader::FieldScope f(reader, "unitsManager");
            reader.Error("no entity with id '" + managerId + "' in \"entities\"");
            return;
        }
        if (!manager->contains("components") || !(*manager)["components"].is_array())
            (*manager)["components"] = json::array();
        (*manager)["components"].push_back(registry);
    }

    if (parentId.empty()) {
        entities.push_back(grid);
    } else {
        json* parent = FindEntity(entities, parentId);
        if (!parent) {
            engine::FieldReader::FieldScope f(reader, "parent");
            reader.Error("no entity with id '" + parentId + "' in \"entities\"");
            return;
        }
        if (!parent->contains("children") || !(*parent)["children"].is_array()) (*parent)["children"] = json::array();
        (*parent)["children"].push_back(grid);
    }
}
