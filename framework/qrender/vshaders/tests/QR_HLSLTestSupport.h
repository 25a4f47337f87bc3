// What the HLSL tests of the generated vertex shaders share: the golden-text
// comparison and the compile check through glslang's HLSL front end.
#pragma once

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

struct QR_HLSLTestProgram
{
	std::string myTitle;
	std::string myText;
};

// The programs joined under "//// <title>" lines.
inline std::string QR_JoinHLSLPrograms(const std::vector<QR_HLSLTestProgram>& aPrograms)
{
	std::string all;
	for (const QR_HLSLTestProgram& program : aPrograms)
		all += "//// " + program.myTitle + "\n" + program.myText + "\n";
	return all;
}

// Compares aText with the golden file tests/golden/<aGolden>, or writes it
// there under TVN_WRITE_GOLDEN.
inline void QR_ExpectGoldenHLSL(const char* aGolden, const std::string& aText)
{
	const std::string path = std::string(TVN_SOURCE_DIR) + "/framework/qrender/vshaders/tests/golden/" + aGolden;
	if (std::getenv("TVN_WRITE_GOLDEN"))
	{
		TestTempFolder::Write(path, aText);
		return;
	}
	const std::string golden = TestTempFolder::Read(path);
	size_t line = 1;
	size_t at = 0;
	while (at < aText.size() && at < golden.size() && aText[at] == golden[at])
		line += aText[at++] == '\n';
	EXPECT_EQ(aText.size(), at) << aGolden << " differs from line " << line;
	EXPECT_EQ(golden.size(), at) << aGolden << " differs from line " << line;
}

// Every program must compile through glslangValidator's HLSL front end as a
// shader of stage aStage ("vert", "frag") with the entry "main"; a failure reports the program's title,
// the messages and the text. glslangValidator takes HLSL only with SPIR-V
// output, and then links all files of one run into a single stage (one entry
// point per stage): so a process a file, a few at a time.
inline void QR_ExpectHLSLCompiles(const std::vector<QR_HLSLTestProgram>& aPrograms, const char* aStage = "vert")
{
	ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
		<< "glslangValidator is missing: make deps installs glslang-tools";
	TestTempFolder folder;
	for (size_t n = 0; n < aPrograms.size(); ++n)
		TestTempFolder::Write(folder.File(("p" + std::to_string(n) + ".hlsl").c_str()), aPrograms[n].myText);
	// Each run leaves its messages and its exit status beside its file.
	const std::string command = "cd " + folder.Path()
		+ " && ls *.hlsl | xargs -P 4 -I{} sh -c "
		  "'glslangValidator -D -V -S "
		+ std::string(aStage) + " -e main -o /dev/null {} > {}.log 2>&1; echo $? > {}.rc'";
	ASSERT_EQ(std::system(command.c_str()), 0);
	for (size_t n = 0; n < aPrograms.size(); ++n)
	{
		const std::string name = "p" + std::to_string(n) + ".hlsl";
		const std::string log = TestTempFolder::Read(folder.File((name + ".log").c_str()));
		const std::string rc = TestTempFolder::Read(folder.File((name + ".rc").c_str()));
		EXPECT_EQ(rc, "0\n") << aPrograms[n].myTitle << "\n" << log << "\n" << aPrograms[n].myText;
		EXPECT_EQ(log.find("ERROR"), std::string::npos) << aPrograms[n].myTitle << "\n" << log;
	}
}
