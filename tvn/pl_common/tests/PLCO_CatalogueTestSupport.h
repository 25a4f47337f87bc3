// Shared by the catalogue tests (support weapons, fortification types): a
// fresh working folder (PLCO_DataFolder) holding a copy of the demo data's
// type declarations under "types/", into which a test writes a data root
// "root.zadiv" and the files it names, then loads the root.
#pragma once

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class PLCO_CatalogueTest : public testing::Test
{
protected:
	PLCO_CatalogueTest()
	{
		std::filesystem::copy(std::filesystem::path(TVN_SOURCE_DIR) / "data" / "types", "types", std::filesystem::copy_options::recursive);
	}

	// Writes "<aTag>root.zadiv" with the top-level text members aMembers
	// ("TEXT myName value" lines) and loads it; the root lives as long as
	// the test.
	const Ice* LoadRoot(const std::string& aTag, const std::string& aMembers)
	{
		PLCO_DataFolder::Write(aTag + "root.zadiv", aMembers);
		myRoots.push_back(std::make_unique<IceOwner>(Ice::Create((aTag + "root.ice").c_str())));
		EXPECT_NE(myRoots.back()->Get(), nullptr);
		return *myRoots.back();
	}

	LogCapture myLog;
	PLCO_DataFolder myFolder;
	std::vector<std::unique_ptr<IceOwner>> myRoots;
};
