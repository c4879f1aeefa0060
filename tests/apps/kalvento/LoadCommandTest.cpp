#include "apps/kalvento/RunToolHere.h"
#include "support/DatabaseTest.h"
#include "support/Testing.h"

namespace {

const std::string S_header = "time,price,volume\n";
const std::string S_first = "2024-05-06 09:00:00,10,1\n2024-05-06 09:00:00,10,2\n2024-05-06 09:00:05,11,3\n";
const std::string S_then = "2024-05-06 09:00:06,12,4\n2024-05-07 09:00:00,13,5\n";

class LoadCommandTest : public DatabaseTest {
protected:
    ToolRun Load(std::vector<std::string> a_arguments, const std::string& a_input = {}) const
    {
        a_arguments.insert(a_arguments.begin(), {"load", "--database", m_connection});
        return RunToolHere(a_arguments, a_input);
    }

    TemporaryFolder m_folder;
};

} // namespace

TEST_F(LoadCommandTest, WhatIsThereIsSkippedAndWhatFollowsIsAdded)
{
    // The exit code, and how many rows there are afterwards.
    const std::tuple<const char*, std::string, int, std::uint64_t> steps[] = {
        {"a beginning", S_first, 0, 3},
        {"the same again", S_first, 0, 3},
        {"the file has grown", S_first + S_then, 0, 5},
        {"the older file", S_first, 0, 5},
        {"a piece from the midst", S_then, 0, 5},
        {"rows before the first", "2024-05-03 09:00:00,9,1\n", 3, 5},
        {"a row in between", "2024-05-06 09:00:03,9,1\n", 3, 5},
        {"another price", S_first + "2024-05-06 09:00:06,12.5,4\n", 3, 5},
        {"rows left out", S_first + "2024-05-07 09:00:00,13,5\n", 3, 5},
        {"an overlap, then more", "2024-05-07 09:00:00,13,5\n2024-05-07 09:00:01,14,6\n", 0, 6},
    };
    for (const auto& [what, rows, exitCode, count] : steps) {
        SCOPED_TRACE(what);
        const ToolRun run = Load({m_folder.Write("PKO.csv", S_header + rows)});
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        EXPECT_EQ(m_writer->GetRowCount("PKO"), count);
    }
}

TEST_F(LoadCommandTest, AColumnTellsInstrumentsApart)
{
    const std::string rows =
        "time,Ticker,price\n"
        "2024-05-06 09:00:00,A,1\n2024-05-06 09:00:00,B,2\n2024-05-06 09:00:00,A,1.125\n";
    EXPECT_EQ(Load({"-"}, rows).exitCode, 0);
    EXPECT_EQ(m_writer->GetRowCount("A"), 2U);
    EXPECT_EQ(m_writer->GetRowCount("B"), 1U);
    EXPECT_EQ(m_writer->FindInstrument("A")->series.begin()->GetMaxPrecision(), EPrecision3);

    EXPECT_EQ(Load({"-", "--symbol", "C"}, rows).exitCode, 2);
    EXPECT_EQ(Load({"-"}, S_header + S_first).exitCode, 2) << "standard input has no name";
    EXPECT_EQ(Load({"-", "--symbol", "a/b"}, S_header + S_first).exitCode, 3);
    EXPECT_EQ(Load({"-", "--symbol", "A"}, S_header + S_first).exitCode, 3) << "other series";
}

TEST_F(LoadCommandTest, WhatOthersSaidOfAnInstrumentStays)
{
    StoreInstrument instrument;
    instrument.isin = "PKO";
    instrument.longName = "PKO Bank Polski";
    instrument.series = {DSProp(Price), DSProp(Volume)};
    m_writer->CreateInstrument(instrument);
    EXPECT_EQ(Load({m_folder.Write("PKO.csv", S_header + S_first)}).exitCode, 0);
    EXPECT_EQ(m_writer->FindInstrument("PKO")->longName, "PKO Bank Polski");
    EXPECT_EQ(m_writer->GetRowCount("PKO"), 3U);
}

TEST(LoadCommandRefusalTest, ADatabaseThatIsNotThereIsNamedAndAPasswordIsNot)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"host=127.0.0.1 port=1 user=jan dbname=kursy", 1, "Connection refused"},
        {"postgresql://jan:tajne@127.0.0.1:1/kursy", 2, "~/.pgpass"},
        {"", 2, "--database"},
        {"hots=127.0.0.1 password=tajne", 2, "--database"},
        {"postgresql://jan:tajne@[", 2, "--database"}};
    for (const auto& [connection, exitCode, told] : cases) {
        SCOPED_TRACE(connection);
        const ToolRun run =
            RunToolHere({"load", "-", "--symbol", "PKO", "--database", connection}, S_header + S_first);
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_EQ(run.err.find("tajne"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    }
}
