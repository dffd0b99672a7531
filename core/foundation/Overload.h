#pragma once
// The overload set of lambdas for std::visit over a std::variant.
template <class... F>
struct TOverload : F... {
  using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;
