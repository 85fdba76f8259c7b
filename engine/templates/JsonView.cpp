/*
 * Answers questions about one JSON node through an untyped pointer that J casts back, so it must
 * point to an nlohmann::json that outlives the view. A null pointer stands for a missing node. The
 * value getters test the type first and give false, zero or an empty string on a mismatch, so code
 * that must tell a real 0 from a wrong type has to ask the matching type test as well.
 */
#include "engine/templates/JsonView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {
const nlohmann::json* J(const void* p) { return static_cast<const nlohmann::json*>(p); }
}  // namespace

// A missing node counts as null here; exists() tells the two apart.
bool JsonView::isNull() const { return !node_ || J(node_)->is_null(); }
bool JsonView::isBool() const { return node_ && J(node_)->is_boolean(); }
bool JsonView::isNumber() const { return node_ && J(node_)->is_number(); }
bool JsonView::isInteger() const {
  if (!node_) return false;
  const auto& j = *J(node_);
  if (j.is_number_integer()) return true;
  if (!j.is_number_float()) return false;
  // Only whole numbers a long long holds: casting a larger double is undefined.
  const double d = j.get<double>();
  // 3.0 passes and 3.5 does not. The upper bound is exclusive because 2^63 is one more than
  // LLONG_MAX.
  return std::isfinite(d) && d == std::trunc(d) && d >= -9.2233720368547748e18 && d < 9.2233720368547758e18;
}
bool JsonView::isString() const { return node_ && J(node_)->is_string(); }
bool JsonView::isArray() const { return node_ && J(node_)->is_array(); }
bool JsonView::isObject() const { return node_ && J(node_)->is_object(); }

std::string JsonView::typeName() const { return node_ ? J(node_)->type_name() : "missing"; }

bool JsonView::asBool() const { return isBool() && J(node_)->get<bool>(); }
double JsonView::asNumber() const { return isNumber() ? J(node_)->get<double>() : 0.0; }
long long JsonView::asInteger() const {
  if (!isNumber()) return 0;
  const auto& j = *J(node_);
  // Clamped while still unsigned: casting first would turn 18446744073709551615 into -1.
  if (j.is_number_unsigned()) return static_cast<long long>(std::min<unsigned long long>(j.get<unsigned long long>(), LLONG_MAX));
  if (!j.is_number_float()) return j.get<long long>();
  const double d = j.get<double>();
  if (std::isnan(d)) return 0;
  if (d <= -9.2233720368547758e18) return LLONG_MIN;
  if (d >= 9.2233720368547758e18) return LLONG_MAX;
  // The cast drops the fraction, so 2.9 gives 2.
  return static_cast<long long>(d);
}
std::string JsonView::asString() const { return isString() ? J(node_)->get<std::string>() : std::string(); }

size_t JsonView::size() const { return (isArray() || isObject()) ? J(node_)->size() : 0; }

JsonView JsonView::operator[](size_t index) const {
  // The library does not check an index on a const array, so one past the end is caught here.
  if (!isArray() || index >= J(node_)->size()) return JsonView();
  return JsonView(&(*J(node_))[index]);
}

JsonView JsonView::get(std::string_view key) const {
  if (!isObject()) return JsonView();
  auto it = J(node_)->find(key);
  return it == J(node_)->end() ? JsonView() : JsonView(&*it);
}

std::vector<std::string> JsonView::keys() const {
  std::vector<std::string> out;
  if (!isObject()) return out;
  for (auto it = J(node_)->begin(); it != J(node_)->end(); ++it) out.push_back(it.key());
  return out;
}

std::string JsonView::dump() const { return node_ ? J(node_)->dump() : "missing"; }

}  // namespace engine
