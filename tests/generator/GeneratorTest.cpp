// The generator is deterministic: the first levels drawn again from the seed are the committed
// ones, byte for byte, with their solutions. (`make levels-check` draws the whole table.)
#include <gtest/gtest.h>

#include "Generator.h"
#include "SolutionFile.h"
#include "TableFile.h"

namespace gen {
namespace {

TEST(GeneratorTest, TheFirstLevelsComeOutAsCommitted) {
    std::string error;
    const auto table = ReadTable(KESTROLAN_SOURCE_DIR "/src/VornLevels.cpp", error);
    ASSERT_TRUE(table) << error;
    const auto solutions =
        solver::ReadSolutions(KESTROLAN_SOURCE_DIR "/levels/solutions.txt", error);
    ASSERT_TRUE(solutions) << error;
    ASSERT_GE(table->size(), static_cast<std::size_t>(kGentleLevels));
    ASSERT_GE(solutions->size(), static_cast<std::size_t>(kGentleLevels));
    // Each level depends on the ones before it, which it must not be like.
    std::vector<GeneratedLevel> levels;
    for (int number = 1; number <= kGentleLevels; number++) {
        SCOPED_TRACE(number);
        levels.push_back(GenerateLevel(number, kTableSeed, levels));
        EXPECT_EQ(LevelText(levels.back().start), (*table)[number - 1].text);
        EXPECT_EQ(levels.back().figures.solution, (*solutions)[number - 1]);
    }
}

}  // namespace
}  // namespace gen
