#pragma once
// JSON readers for configuration records. Include it in the .cpp of a record type only (the JSON
// library is slow to compile), next to the record's from_json:
//
//   void from_json(const nlohmann::json& j, ChannelInfoVo& v) {
//     Tanquil::CfgField(j, "ID", v.ID);
//     ...
//   }
//   bool Tanquil::CfgRecordReader<ChannelInfoVo>::Parse(std::string_view t, std::vector<ChannelInfoVo>& out,
//                                                       std::string& e) { return Tanquil::ParseCfgRecords(t, out, e); }
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Tanquil {

// Reads field `name` into `field` when the object has it (and it is not null); a missing field
// keeps the record's default. A value of the wrong type is an error of the whole table.
template <class T>
void CfgField(const nlohmann::json& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it != j.end() && !it->is_null()) it->get_to(field);
}

// A JSON array of records (objects read with the record's from_json), in array order.
template <class TItem>
bool ParseCfgRecords(std::string_view text, std::vector<TItem>& out, std::string& error) {
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_array()) {
      error = "text is not a JSON array";
      return false;
    }
    out.clear();
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_object()) {
        error = "record " + std::to_string(i) + " is not an object";
        return false;
      }
      TItem item{};
      from_json(j[i], item);
      out.push_back(std::move(item));
    }
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace Tanquil
