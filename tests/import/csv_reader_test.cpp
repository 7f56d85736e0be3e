// The CSV reader on the shapes spreadsheets write, and on broken files: cells, the line each
// record starts on, and the problem of a malformed record.
#include <gtest/gtest.h>

#include <sstream>

#include "csv_reader.h"
#include "csv_writer.h"

namespace quorvane::csv {
namespace {

// The expected records are written as line, cells and problem, in that order; an empty problem
// stands for a well-formed record. The name becomes the end of the test's name, so it must be
// unique in its table and hold only letters, digits and underscores.
struct ReadCase {
  const char* name;
  std::string input;
  char separator;
  std::vector<Record> expected;
};

// The same Record goes into each call of next and a copy is kept, so cells or a problem left over
// from one record would show up in the one after it. The case TextAfterTheClosingQuote depends on
// this: its second record must come back with no problem.
std::vector<Record> read_all(const std::string& input, char separator) {
  std::istringstream in(input);
  Reader reader(in, separator);
  std::vector<Record> records;
  Record r;
  while (reader.next(r)) records.push_back(r);
  return records;
}

class ReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCases, GiveTheCellsAndLines) {
  const auto records = read_all(GetParam().input, GetParam().separator);
  // The counts are asserted first because the loop indexes the expected records by the position of
  // the read ones; one record too many would read past their end.
  ASSERT_EQ(records.size(), GetParam().expected.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].line, GetParam().expected[i].line) << "record " << i;
    EXPECT_EQ(records[i].cells, GetParam().expected[i].cells) << "record " << i;
    EXPECT_EQ(records[i].problem, GetParam().expected[i].problem) << "record " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadCases,
    ::testing::Values(
        ReadCase{"Plain", "a,b\r\nc,d\r\n", ',', {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        ReadCase{"NoLineEndAtTheEnd", "a;b\nc;d", ';', {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        ReadCase{"LoneCarriageReturns", "a\rb\r", ',', {{1, {"a"}, ""}, {2, {"b"}, ""}}},
        ReadCase{"EmptyCells", ";;x;\n", ';', {{1, {"", "", "x", ""}, ""}}},
        ReadCase{"QuotedSeparator", "\"a;b\";c\n", ';', {{1, {"a;b", "c"}, ""}}},
        ReadCase{"OtherSeparatorIsText", "\"1,5\";2,5\n", ';', {{1, {"1,5", "2,5"}, ""}}},
        ReadCase{"DoubledQuotes", "\"diz \"\"oi\"\"\",x\n", ',', {{1, {"diz \"oi\"", "x"}, ""}}},
        ReadCase{"QuotedEmpty", "\"\",\"\"\"\"\n", ',', {{1, {"", "\""}, ""}}},
        ReadCase{"LineBreaksInsideQuotes", "\"l1\r\nl2\nl3\",x\r\ny,z\r\n", ',',
                 {{1, {"l1\r\nl2\nl3", "x"}, ""}, {4, {"y", "z"}, ""}}},
        ReadCase{"QuoteInsideAnUnquotedCell", "5\" tela,x\n", ',', {{1, {"5\" tela", "x"}, ""}}},
        ReadCase{"TextAfterTheClosingQuote", "\"a\"b,c\nd\n", ',',
                 {{1, {"ab", "c"}, "cell 1 has text after its closing quote"}, {2, {"d"}, ""}}},
        ReadCase{"QuoteNeverClosed", "a\n\"b,c\nd\n", ',',
                 {{1, {"a"}, ""},
                  {2, {"b,c\nd\n"}, "the quoted cell that starts on line 2 is not closed before the end of the file"}}},
        ReadCase{"NulByte", std::string("a,b\nc\0d,e\nf\n", 12), ',',
                 {{1, {"a", "b"}, ""}, {2, {"c"}, "the line holds a NUL byte: this is not a text file"}, {3, {"f"}, ""}}},
        // The record with the NUL byte is read to its own end, so that the rest of a quoted cell
        // is never taken for a record of its own.
        ReadCase{"NulByteInAQuotedCellWithLineBreaks", std::string("a,b\nx,\"p\nq\0\nc,d\"\ne,f\n", 21), ',',
                 {{1, {"a", "b"}, ""},
                  {2, {"x", "p\nq"}, "the line holds a NUL byte: this is not a text file"},
                  {5, {"e", "f"}, ""}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The refused record is 12 bytes over the limit and has no quotes, so it ends at its own line
// break and the following record is still numbered 3. Its cells are not compared, only its line
// and its problem.
TEST(CsvReader, ALineLongerThanOneMegabyteIsRefusedAndTheNextLineReadAsUsual) {
  const std::string input = "a,b\n" + std::string(kMaxRecordBytes + 10, 'x') + ",y\nc,d\n";
  const auto records = read_all(input, ',');
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].line, 2u);
  EXPECT_EQ(records[1].problem, "the line is longer than 1 MB");
  EXPECT_EQ(records[2].line, 3u);
  EXPECT_EQ(records[2].cells, (std::vector<std::string>{"c", "d"}));
}

// There is no separator here because the test reads each of these inputs with ";".
struct LongCase {
  const char* name;
  std::string input;
  std::vector<Record> expected;  // cells of refused records are not kept
};

class LongRecords : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongRecords, AreReadToTheirEndAndOnlyTheTooLongRefused) {
  const auto records = read_all(GetParam().input, ';');
  ASSERT_EQ(records.size(), GetParam().expected.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].line, GetParam().expected[i].line) << "record " << i;
    // For a refused record the table gives no cells, which means that they are not checked, not
    // that they must be empty.
    if (GetParam().expected[i].problem.empty()) {
      EXPECT_EQ(records[i].cells, GetParam().expected[i].cells) << "record " << i;
    }
    EXPECT_EQ(records[i].problem, GetParam().expected[i].problem) << "record " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LongRecords,
    ::testing::Values(
        // The lines inside a long quoted cell are the cell's, not records that could be imported.
        LongCase{"QuotedCellWithLineBreaks",
                 "a;b\n" "x;\"" + std::string(kMaxRecordBytes, 'n') + "\nL5;Prospect;Porto Alegre\r\nfim\";y\nc;d\n",
                 {{1, {"a", "b"}, ""}, {2, {}, "the record on lines 2 to 4 is longer than 1 MB"}, {5, {"c", "d"}, ""}}},
        LongCase{"QuotedCellNeverClosed", "a;b\n\"" + std::string(kMaxRecordBytes, 'n') + "\nc;d\n",
                 {{1, {"a", "b"}, ""},
                  {2, {}, "the quoted cell that starts on line 2 is not closed before the end of the file"}}},
        // A quote that opens no cell, met after the limit, is text as it is before it.
        LongCase{"UnquotedCellWithAQuote", std::string(kMaxRecordBytes, 'n') + "x\"y\nz\n",
                 {{1, {}, "the line is longer than 1 MB"}, {2, {"z"}, ""}}},
        // The limit is the record's text; the line break that ends it does not count.
        LongCase{"ExactlyTheLimit", std::string(kMaxRecordBytes - 2, 'n') + ";x\r\ny\n",
                 {{1, {std::string(kMaxRecordBytes - 2, 'n'), "x"}, ""}, {2, {"y"}, ""}}}),
    [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

// The first record takes four bytes of text and the two of "\r\n", which makes 6. The count must
// stop there although more input follows, so it tells how far the records handed out reach, not
// how much was buffered.
TEST(CsvReader, CountsTheBytesItRead) {
  std::istringstream in("ab,c\r\nd\r\n");
  Reader reader(in, ',');
  Record r;
  reader.next(r);
  EXPECT_EQ(reader.bytes_read(), 6u);
}

// The third header has two commas and one semicolon, but both commas are inside quotes, so ";"
// wins by one to none. A header of a single column has neither, and the answer is then ",".
TEST(CsvSeparator, IsTheOneTheHeaderUsesMostOutsideQuotes) {
  EXPECT_EQ(detect_separator("nome;cidade;cep"), ';');
  EXPECT_EQ(detect_separator("nome,cidade,cep"), ',');
  EXPECT_EQ(detect_separator("\"a,b,c\";d"), ';');
  EXPECT_EQ(detect_separator("nome"), ',');
}

// With ";" as the separator, "1,5" needs no quotes; a separator, a quote or a line break in the
// cell does. Blanks at the ends are written as they are and the empty cell as nothing between two
// separators. Reading back must give one record, which shows that the line break inside the quotes
// does not end it.
TEST(CsvWriter, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
  const std::vector<std::string> cells{"plain", "a;b", "diz \"oi\"", "l1\r\nl2", "", "1,5", " blank "};
  std::ostringstream out;
  Writer writer(out, ';');
  writer.write(cells);
  EXPECT_EQ(out.str(), "plain;\"a;b\";\"diz \"\"oi\"\"\";\"l1\r\nl2\";;1,5; blank \r\n");
  const auto records = read_all(out.str(), ';');
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].cells, cells);
}

}  // namespace
}  // namespace quorvane::csv
