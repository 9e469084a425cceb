/*
 * Writes five lines through a small size limit and checks which remain in the current file and
 * which in the older one.
 */
#include "app/FileLineSink.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

TEST(FileLineSink, MovesAFullLogAsideAndKeepsOnlyOneOlderFile) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "events.jsonl";
    app::FileLineSink sink(file, 20); // two lines of 9 characters each fit, with their newlines
    for (const char* line : {"line-0001", "line-0002", "line-0003", "line-0004", "line-0005"})
        sink.AppendLine(line);
    EXPECT_EQ(TempDir::Read(file), "line-0005\n");
    EXPECT_EQ(TempDir::Read(sink.OldFile()), "line-0003\nline-0004\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 2u);
}
