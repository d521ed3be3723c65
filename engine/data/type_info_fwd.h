#pragma once
// Enough for a component header's `static void describe(TypeInfo<T>& t);`.
// The registry itself (and through it the JSON library) is included by the
// .cpp file that fills the table.
namespace mh {
template <class C>
class TypeInfo;
}  // namespace mh
