// A fixture with a scripted source installed, and the input object of each
// test destroyed after it.
#pragma once

#include "FakeInputSource.h"
#include "QI_InputDevice.h"
#include "QI_InputDInput.h"

#include <gtest/gtest.h>

#include <string>

class InputFixture : public testing::Test
{
protected:
	void SetUp() override { QI_InputDInput::SetSource(&mySource); }
	void TearDown() override
	{
		QI_Input::Destroy();
		QI_InputDInput::SetSource(nullptr);
	}

	// Creates the input object over the devices added so far.
	void Create()
	{
		ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
		myInput = QI_Input::GetInstance();
		ASSERT_NE(myInput, nullptr);
	}
	void Update() { myInput->Update(); }

	static std::u16string Text(const char16_t* aText) { return aText ? std::u16string(aText) : std::u16string(); }
	static std::string Narrow(const char16_t* aText)
	{
		std::string text;
		for (; aText && *aText; ++aText)
			text += *aText < 0x80 ? char(*aText) : '?';
		return text;
	}

	FakeInputSource mySource;
	QI_Input* myInput = nullptr;
};
