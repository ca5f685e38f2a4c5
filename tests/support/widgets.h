#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace kestrova::test {

// The widget of that type and object name below `root`. A test that asks for one that is
// not there fails (the exception ends it) instead of crashing.
template <typename Widget>
Widget* Find(const QObject& root, const char* objectName) {
  auto* found = root.findChild<Widget*>(QString::fromLatin1(objectName));
  if (found == nullptr) throw std::runtime_error(std::string("no widget named ") + objectName);
  return found;
}

// The only object of that type below `root`, e.g. a page of the main window.
template <typename Type>
Type* FindOnly(const QObject& root) {
  const auto all = root.findChildren<Type*>();
  if (all.size() != 1) throw std::runtime_error("not exactly one object of the type asked for");
  return all.front();
}

}  // namespace kestrova::test
