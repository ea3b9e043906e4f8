/*
 * Parses JSON in two passes over the same text. The first builds nothing and only tracks nesting
 * through parser callbacks, where returning false stops the parse; the second builds the document
 * once the depth is known to be acceptable.
 */
#include "engine/platform/RecordJson.h"

namespace engine {
namespace {

// Only measures how deep the text nests and stops at the first level too deep, so a hostile file
// costs neither a deep tree in memory nor a deep recursion anywhere later.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int limit) : maxDepth(limit) {}
    bool tooDeep = false;
    std::string error;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    bool Enter() {
        // Objects and arrays share one count. With a limit of 2, "[[1]]" passes, while the third
        // bracket of "[[[1]]]" raises depth to 3 and stops the parse.
        if (++depth > maxDepth) {
            tooDeep = true;
            error = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return false;
        }
        return true;
    }
    bool Leave() {
        --depth;
        return true;
    }
    int maxDepth;
    int depth = 0;
};

}  // namespace

bool RecordJson::Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    DepthCheck check(maxDepth);
    // A false result means either bad syntax or too much depth; the handler's error text tells
    // which.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &check)) {
        error = check.error.empty() ? "not valid JSON" : check.error;
        return false;
    }
    // With exceptions turned off, a failed parse yields a discarded value instead of throwing,
    // hence the check that follows.
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return true;
}

}  // namespace engine
