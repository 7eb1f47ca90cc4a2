/*
 * Collects a run's figures in an ordered JSON object, then prints its top-level members without
 * the surrounding braces. The caller has to supply the braces and, since each line ends in a
 * comma, at least one more member.
 */
#include "cli/run_record.h"

#include <nlohmann/json.hpp>

namespace velkor::cli {
namespace {

using Json = nlohmann::ordered_json;

Json CountJson(const ChainCount& c) {
  Json j;
  if (c.exact)
    j["count"] = *c.exact;
  else
    j["count"] = c.approx;
  j["bound"] = c.bound;
  return j;
}

}  // namespace

std::string RunRecordMembers(const RunRecord& r) {
  // ordered_json keeps insertion order, so the order of these assignments is the order of the
  // lines.
  Json j;
  j["program"] = r.program;
  j["task"] = r.task;
  j["canonical_task"] = r.canonicalTask;
  j["notation"] = r.notation;
  j["mode"] = r.mode;
  Json settings = Json::object();
  // Json() is null: a setting without a value keeps its key instead of vanishing from the record.
  for (const auto& [name, value] : r.settings) settings[name] = value ? Json(*value) : Json();
  j["settings"] = settings;
  j["part"] = r.part ? Json{{"index", r.part->first}, {"count", r.part->second}} : Json();
  j["task_chains"] = CountJson(r.taskChains);
  j["part_chains"] = r.partChains ? CountJson(*r.partChains) : Json();
  j["chains"] = r.chains;
  j["clearings"] = r.clearings;
  j["seed"] = r.seed ? Json(*r.seed) : Json();
  j["shuffle"] = r.shuffle;
  j["threads"] = r.threads;
  j["seconds"] = r.seconds;
  j["stopped_by"] = r.stoppedBy;
  j["complete"] = r.complete;
  std::string out;
  for (const auto& [key, value] : j.items())
    out += "  " + Json(key).dump() + ": " + value.dump() + ",\n";
  return out;
}

}  // namespace velkor::cli
