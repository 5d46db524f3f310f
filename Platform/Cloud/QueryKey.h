#pragma once

#include "Platform/Cloud/Value.h"

#include <QByteArray>

namespace platform::cloud {

// The byte form of a value that the store filters and orders by: two forms compare byte by byte (a form
// that is the start of another comes first) exactly as Value::compare orders their values, across types
// too, and two forms are equal exactly when compare answers 0 (1 and 1.0 share one form).
namespace QueryKey {

QByteArray of(const Value& value);
// The one byte every form of the value's type class starts with (numbers are one class); no form of the
// class is smaller, so a range within the class is [classStart, bound].
QByteArray classStart(const Value& value);

} // namespace QueryKey

} // namespace platform::cloud
