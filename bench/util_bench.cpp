// Cost per call of the password digest and the three check-digit operations. No database is
// involved, so the figures stand alone (nanoseconds per call).
#include <benchmark/benchmark.h>

#include <string>

#include "nexolum/util/check_digits.h"
#include "nexolum/util/digest.h"

namespace {

namespace util = nexolum::util;

// A log-in digest: upper-case user name followed by the password.
void BM_DigestLogin(benchmark::State& state) {
  const std::string text = "ADMINISTRADORsenha@2009";
  for (auto _ : state) benchmark::DoNotOptimize(util::password_digest(text, 11));
}
BENCHMARK(BM_DigestLogin);

// The same with accented letters, which go through the code-page mapping.
void BM_DigestLoginAccented(benchmark::State& state) {
  const std::string text = "JOÃOCONCEIÇÃOsenhaçãé";
  for (auto _ : state) benchmark::DoNotOptimize(util::password_digest(text, 11));
}
BENCHMARK(BM_DigestLoginAccented);

void BM_Dv10GeralArrecadacao(benchmark::State& state) {
  const std::string barcode = "83620000000667800481001809756573100158963608";
  for (auto _ : state) {
    std::string s = barcode;  // the check rewrites its argument
    benchmark::DoNotOptimize(util::dv10_geral_arrecadacao(s));
  }
}
BENCHMARK(BM_Dv10GeralArrecadacao);

void BM_Dv11Cobranca(benchmark::State& state) {
  const std::string barcode = "00193373700000001000500940144816060680935031";
  for (auto _ : state) {
    std::string s = barcode;
    benchmark::DoNotOptimize(util::dv11_cobranca(s));
  }
}
BENCHMARK(BM_Dv11Cobranca);

// The copy that the two barcode checks need, alone, to subtract from their figures.
void BM_CopyBarcodeOnly(benchmark::State& state) {
  const std::string barcode = "00193373700000001000500940144816060680935031";
  for (auto _ : state) {
    std::string s = barcode;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_CopyBarcodeOnly);

void BM_Dv10Cobranca(benchmark::State& state) {
  const std::string line = "00190500954014481606906809350314337370000000100";
  for (auto _ : state) benchmark::DoNotOptimize(util::dv10_cobranca(line));
}
BENCHMARK(BM_Dv10Cobranca);

}  // namespace

BENCHMARK_MAIN();
