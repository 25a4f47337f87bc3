// The effects' tests over small data written as Zadiv text into a
// temporary working folder and loaded through the data layer (the
// conversion is installed for the fixture's life), with every log line captured and the
// frame clock under the test's control. The effects draw into no world:
// their representations are made without models.
#pragma once

#include "PLP_EffectContainer.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectWorld3D.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QI_Time.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PLP_EffectTest : public testing::Test
{
protected:
	void SetUp() override
	{
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myFolder.Path());
		ZadivToIce::Install();
		mySavedTime = QI_Time::ourCurrentTime;
		mySavedElapsed = QI_Time::ourElapsedTime;
		SetTime(100.0f, 0.1f);
		PLP_EffectRandom::Seed(1);
		myContainer = std::make_unique<PLP_EffectContainer>(nullptr);
		myContainer->GetContext().myWorld = &myWorld;
	}
	void TearDown() override
	{
		myContainer.reset();
		for (Ice* file : myFiles)
			Ice::Delete(file);
		QI_Time::ourCurrentTime = mySavedTime;
		QI_Time::ourElapsedTime = mySavedElapsed;
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
	}

	// Writes aText as the whole of the file aName of the working folder.
	static void Write(const std::string& aName, const std::string& aText) { std::ofstream(aName, std::ios::binary) << aText; }

	static void SetTime(f32 aNow, f32 anElapsed)
	{
		QI_Time::ourCurrentTime = aNow;
		QI_Time::ourElapsedTime = anElapsed;
	}
	// Moves the clock on by aSeconds and runs the container's frame.
	void Frame(f32 aSeconds)
	{
		SetTime(QI_Time::ourCurrentTime + aSeconds, aSeconds);
		myContainer->Update();
	}

	// aText as a Zadiv file of the working folder, loaded; kept for the
	// test. Types are declared in files the text includes.
	const Ice* Load(const char* aName, const std::string& aText)
	{
		Write(std::string(aName) + ".zadiv", aText);
		Ice* file = Ice::Create((std::string(aName) + ".ice").c_str());
		EXPECT_NE(file, nullptr) << myLog.Joined();
		if (file)
			myFiles.push_back(file);
		return file;
	}

	TestTempFolder myFolder;
	std::filesystem::path myOldFolder;
	LogCapture myLog;
	PLP_EffectWorld3D myWorld{nullptr};
	std::unique_ptr<PLP_EffectContainer> myContainer;
	std::vector<Ice*> myFiles;
	f32 mySavedTime = 0.0f;
	f32 mySavedElapsed = 0.0f;
};
