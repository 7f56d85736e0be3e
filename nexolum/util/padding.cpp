#include "nexolum/util/padding.h"

#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::util {

std::string complete_with(std::string_view Data, int16_t Size, int16_t Side, std::string_view Complemento) {
  const auto length = static_cast<int64_t>(text::length(Data));
  if (length == Size) return std::string(Data);
  if (length > Size) {
    // The first Size characters; an empty text has no characters to take, whatever Size says.
    if (Size < 0) {
      if (Data.empty()) return {};
      raise_runtime(err::kInvalidCall);
    }
    return text::left(Data, static_cast<size_t>(Size));
  }
  const auto missing = static_cast<size_t>(Size - length);
  std::string padding;
  padding.reserve(missing * Complemento.size());
  for (size_t i = 0; i < missing; ++i) padding.append(Complemento);
  return Side == 1 ? padding.append(Data) : std::string(Data).append(padding);
}

}  // namespace nexolum::util
