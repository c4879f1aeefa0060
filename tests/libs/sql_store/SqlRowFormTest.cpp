#include "sql_store/SqlRowForm.h"

#include "sql_store/SqlAddress.h"
#include "support/Testing.h"

TEST(SqlRowFormTest, NumbersComeBackBitForBit)
{
    using Limits = std::numeric_limits<double>;
    std::vector<double> values = {0.0,           -0.0,
                                  0.1,           1.0 / 3,
                                  1e300,         Limits::denorm_min(),
                                  Limits::max(), HUGE_VAL,
                                  -HUGE_VAL,     Limits::quiet_NaN()};
    std::mt19937_64 random(3);
    for (int count = 0; count < 1000; ++count)
        values.push_back(static_cast<double>(random()) *
                         std::ldexp(1.0, static_cast<int>(random() % 1800) - 960));
    std::vector<double> back = {5.0, 6.0};
    SqlRowForm::ReadNumbers(SqlRowForm::WriteNumbers(values), back);
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t place = 0; place < values.size(); ++place) {
        SCOPED_TRACE(values[place]);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back[place]), std::bit_cast<std::uint64_t>(values[place]));
    }
    SqlRowForm::ReadNumbers("{}", back);
    EXPECT_TRUE(back.empty());
}

TEST(SqlRowFormTest, OtherTextsAreRefused)
{
    std::vector<double> values;
    for (const char* text :
         {"", "{", "}", "1,2", "{1,2", "{1,,2}", "{1 }", "{NULL}", "{{1}}", "{1e999}", "{1.5x}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SqlRowForm::ReadNumbers(text, values), std::runtime_error);
    }
}

TEST(SqlRowFormTest, TimesThatColumnsCannotHoldAreRefused)
{
    EXPECT_TRUE(SqlRowForm::WriteTime(NDateTime(4095, 12, 31)));
    EXPECT_FALSE(SqlRowForm::WriteTime(NDateTime(4096, 1, 1))); // its year doesn't fit into the field
    EXPECT_FALSE(SqlRowForm::WriteTime(NDateTime()));
    EXPECT_FALSE(SqlRowForm::WriteTime(NDateTime(2023, 2, 29)));
    EXPECT_FALSE(SqlRowForm::WriteTime(NDateTime(2024, 13, 1)));
    const auto time = SqlRowForm::WriteTime(NDateTime(2024, 2, 29, 23, 59, 58, 65535));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->day, "2024-02-29");
    EXPECT_EQ(time->second, "86398");
    EXPECT_EQ(time->counter, "65535");
}

TEST(SqlAddressTest, APasswordIsNeitherTakenNorTold)
{
    EXPECT_EQ(SqlAddress("postgresql://jan@bank/kursy").GetDescription(), "kursy @ bank");
    const std::pair<const char*, bool> cases[] = {{"host=bank dbname=kursy user=jan password=tajne", true},
                                                  {"postgresql://jan:tajne@bank/kursy", true},
                                                  {"postgresql://jan@bank/kursy?password=tajne", true},
                                                  {"host=bank sslpassword=tajne", true},
                                                  {"tajne", false},
                                                  {"password = 'tajne", false},
                                                  {"host=bank tajne", false},
                                                  {"hasło=tajne", false}};
    for (const auto& [text, isPassword] : cases) {
        SCOPED_TRACE(text);
        try {
            const SqlAddress address(text);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& refusal) {
            EXPECT_EQ(dynamic_cast<const GivenPassword*>(&refusal) != nullptr, isPassword);
            EXPECT_EQ(std::string(refusal.what()).find("tajne"), std::string::npos);
        }
    }
}

TEST(SqlAddressTest, WhatTheUserSaysWins)
{
    EXPECT_TRUE(SqlAddress(" \n").IsEmpty());
    EXPECT_EQ(SqlAddress("host=a").GetPatience(), std::chrono::seconds(5));
    const SqlAddress address(R"(host='a b' options='\'\\' keepalives_idle=77 connect_timeout=9)");
    EXPECT_EQ(address.GetPatience(), std::chrono::seconds(9));
    EXPECT_NE(address.GetConnection().find("keepalives_idle='77'"), std::string::npos);
    EXPECT_EQ(SqlAddress(address.GetConnection()).GetConnection(), address.GetConnection());
}
