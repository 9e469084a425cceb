// The formatting library's compiled part, built from its installed headers for the statically
// linked headless executable (the distribution ships it only as a shared library). The two
// locale helpers are templates the shared library instantiates for char; so do we.
#include <fmt/format-inl.h>

FMT_BEGIN_NAMESPACE
namespace detail {
template FMT_API auto thousands_sep_impl(locale_ref) -> thousands_sep_result<char>;
template FMT_API auto decimal_point_impl(locale_ref) -> char;
} // namespace detail
FMT_END_NAMESPACE
