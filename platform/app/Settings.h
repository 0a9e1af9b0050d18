#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr {

// A settings file that cannot be used. The message is the one line start-up prints:
// "<file>: <field>: expected <what>".
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The deployment's settings (data/config.json), read once at start-up. Every accessor names the
// field it wants by a dotted path ("ads.sequences[2].failOver") so that a wrong or missing value
// stops start-up with a line that says exactly which field and what was expected. Values are
// never logged: some of them are ids and keys.
class Settings {
  public:
    static Settings load(const std::filesystem::path& file);
    static Settings fromText(std::string_view text, std::string sourceName);

    const std::string& source() const { return sourceName; }
    const nlohmann::json& root() const { return document; }

    // A view of one object of the file, remembering its path for error messages.
    class Node {
      public:
        Node(const Settings& owner, const nlohmann::json& value, std::string path)
            : owner(&owner), value(&value), fieldPath(std::move(path)) {}

        const std::string& path() const { return fieldPath; }
        bool has(std::string_view key) const;
        Node child(std::string_view key) const;            // must be an object
        Node at(std::size_t index) const;                  // must exist
        std::size_t arraySize(std::string_view key) const; // the field must be an array
        Node arrayItem(std::string_view key, std::size_t index) const;
        std::string text(std::string_view key) const;
        int integer(std::string_view key) const;
        int integer(std::string_view key, int low, int high) const;
        double number(std::string_view key) const;
        bool flag(std::string_view key) const;
        const nlohmann::json& raw() const { return *value; }
        // Stops start-up naming a field of this node.
        [[noreturn]] void fail(std::string_view key, std::string_view expected) const;

      private:
        const nlohmann::json& field(std::string_view key, std::string_view expected) const;
        std::string pathOf(std::string_view key) const;
        const Settings* owner;
        const nlohmann::json* value;
        std::string fieldPath;
    };

    Node top() const { return Node(*this, document, ""); }

  private:
    std::string sourceName;
    nlohmann::json document;
};

} // namespace rr
