// A scripted input source: tests describe the attached devices, push their
// events and states, and read back what the back end asked of them.
#pragma once

#include "QI_IInputSource.h"
#include "QI_IInputSourceDevice.h"
#include "QI_InputDInput.h"
#include "QI_InputDevice.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One attached device: its script and what happened to it. Owned by the
// source, so it stays readable after the back end deleted its device.
struct FakeDevice
{
	QI_InputSourceDeviceInfo myInfo;
	s32 myAxisCount = 0;
	s32 myButtonCount = 0;
	// GetAxisRange reports this one range for every axis of the device; the default is the full
	// span of a signed 16-bit value.
	s32 myRangeMin = -32768;
	s32 myRangeMax = 32767;
	// Object names by (object, index); missing ones fail.
	std::map<std::pair<s32, s32>, std::u16string> myObjectNames;
	std::map<s32, std::u16string> myKeyDisplayNames;

	// Failures to script.
	bool myCreateFailsFlag = false;
	// SetBufferSize still records the requested size in myBufferSize when this makes it fail.
	bool myBufferFailsFlag = false;
	bool myAcquireFailsFlag = false;
	// Results the next reads return before they behave normally.
	std::deque<QI_InputSourceResult> myPollResults;
	// Each ReadEvent call takes one result from the front. A scripted QI_INPUT_OK lets the read go
	// on to the events even while the device is not acquired.
	std::deque<QI_InputSourceResult> myReadResults;

	// Input waiting to be read.
	std::deque<QI_InputSourceEvent> myEvents;
	// Reported once: the ReadEvent that returns the overflow clears it.
	bool myOverflowFlag = false;
	// The three states stand apart from myEvents: pushing an event does not change them, so a test
	// that needs both sets both.
	QI_InputKeyboardState myKeyboard;
	QI_InputMouseState myMouse;
	QI_InputJoystickState myJoystick;

	// What the back end did.
	bool myCreatedFlag = false;
	bool myDeletedFlag = false;
	bool myAcquiredFlag = false;
	s32 myAcquireCount = 0;
	s32 myUnacquireCount = 0;
	u32 myBufferSize = 0;
	bool myRawCalibrationFlag = false;
	// By axis index: the dead zone, then the saturation, as last asked for.
	std::map<s32, std::pair<s32, s32>> myDeadZones;

	void PushButton(s32 aIndex, bool aDownFlag)
	{
		QI_InputSourceEvent event;
		event.myObject = QI_INPUT_OBJECT_BUTTON;
		event.myIndex = aIndex;
		// Only the high bit of the low byte tells down from up: PushButton(3, true) queues index 3
		// with data 0x80, the release queues 0.
		event.myData = aDownFlag ? 0x80 : 0;
		myEvents.push_back(event);
	}
	// Queues aData as given; it is not clamped to myRangeMin and myRangeMax.
	void PushAxis(s32 aIndex, s32 aData)
	{
		QI_InputSourceEvent event;
		event.myObject = QI_INPUT_OBJECT_AXIS;
		event.myIndex = aIndex;
		event.myData = aData;
		myEvents.push_back(event);
	}
};

// The device object handed to the back end. It keeps no state of its own: every call reads the
// script in the FakeDevice or records there what was asked.
class FakeSourceDevice : public QI_IInputSourceDevice
{
public:
	// Neither this flag nor myDeletedFlag is ever cleared here, so after a second CreateDevice on
	// the same FakeDevice, myDeletedFlag still tells of the first object's end.
	explicit FakeSourceDevice(FakeDevice& aDevice) : myDevice(aDevice) { myDevice.myCreatedFlag = true; }
	~FakeSourceDevice() override { myDevice.myDeletedFlag = true; }

	bool GetCapabilities(s32& aAxisCountOut, s32& aButtonCountOut) override
	{
		aAxisCountOut = myDevice.myAxisCount;
		aButtonCountOut = myDevice.myButtonCount;
		return true;
	}
	bool SetBufferSize(u32 aEventCount) override
	{
		myDevice.myBufferSize = aEventCount;
		return !myDevice.myBufferFailsFlag;
	}
	bool GetAxisRange(s32 aAxis, s32& aMinOut, s32& aMaxOut) override
	{
		aMinOut = myDevice.myRangeMin;
		aMaxOut = myDevice.myRangeMax;
		return aAxis < myDevice.myAxisCount;
	}
	bool SetAxisDeadZone(s32 aAxis, s32 aDeadZone, s32 aSaturation) override
	{
		// Recorded even for an axis past the count, where the call then fails, so a test sees the
		// request either way.
		myDevice.myDeadZones[aAxis] = {aDeadZone, aSaturation};
		return aAxis < myDevice.myAxisCount;
	}
	bool SetRawCalibration() override
	{
		myDevice.myRawCalibrationFlag = true;
		return true;
	}
	bool GetObjectName(QI_InputSourceObject aObject, s32 aIndex, char16_t* aNameOut, u32 aNameSize) override
	{
		auto found = myDevice.myObjectNames.find({s32(aObject), aIndex});
		if (found == myDevice.myObjectNames.end())
			return false;
		QI_CopyName(aNameOut, aNameSize, found->second.c_str());
		return true;
	}
	bool GetKeyDisplayName(s32 aKeyCode, char16_t* aNameOut, u32 aNameSize) override
	{
		auto found = myDevice.myKeyDisplayNames.find(aKeyCode);
		if (found == myDevice.myKeyDisplayNames.end())
			return false;
		QI_CopyName(aNameOut, aNameSize, found->second.c_str());
		return true;
	}
	QI_InputSourceResult Acquire() override
	{
		// Counts attempts, failed ones included. A failed attempt leaves myAcquiredFlag as it was.
		++myDevice.myAcquireCount;
		if (myDevice.myAcquireFailsFlag)
			return QI_INPUT_FAILED;
		myDevice.myAcquiredFlag = true;
		return QI_INPUT_OK;
	}
	void Unacquire() override
	{
		++myDevice.myUnacquireCount;
		myDevice.myAcquiredFlag = false;
	}
	QI_InputSourceResult Poll() override
	{
		return PrivScripted(myDevice.myPollResults);
	}
	QI_InputSourceResult ReadEvent(QI_InputSourceEvent& aEventOut) override
	{
		// The script and the acquired state come before the queue, so a failed read loses no
		// event. With two events queued and myOverflowFlag set, an acquired device answers OK, OK,
		// BUFFER_OVERFLOW, then NO_EVENT.
		QI_InputSourceResult result = PrivScripted(myDevice.myReadResults);
		if (result != QI_INPUT_OK)
			return result;
		if (myDevice.myEvents.empty())
		{
			// An overflow comes after the events that did fit.
			if (!myDevice.myOverflowFlag)
				return QI_INPUT_NO_EVENT;
			myDevice.myOverflowFlag = false;
			return QI_INPUT_BUFFER_OVERFLOW;
		}
		aEventOut = myDevice.myEvents.front();
		myDevice.myEvents.pop_front();
		return QI_INPUT_OK;
	}
	QI_InputSourceResult ReadKeyboardState(QI_InputKeyboardState& aStateOut) override
	{
		// The state is copied out even when the result is QI_INPUT_NOT_ACQUIRED. Scripted results
		// play no part in the three state reads.
		aStateOut = myDevice.myKeyboard;
		return myDevice.myAcquiredFlag ? QI_INPUT_OK : QI_INPUT_NOT_ACQUIRED;
	}
	QI_InputSourceResult ReadMouseState(QI_InputMouseState& aStateOut) override
	{
		aStateOut = myDevice.myMouse;
		return myDevice.myAcquiredFlag ? QI_INPUT_OK : QI_INPUT_NOT_ACQUIRED;
	}
	QI_InputSourceResult ReadJoystickState(QI_InputJoystickState& aStateOut) override
	{
		aStateOut = myDevice.myJoystick;
		return myDevice.myAcquiredFlag ? QI_INPUT_OK : QI_INPUT_NOT_ACQUIRED;
	}

private:
	// A scripted result first; otherwise a device must be acquired.
	QI_InputSourceResult PrivScripted(std::deque<QI_InputSourceResult>& aResults)
	{
		if (!aResults.empty())
		{
			// Taking a result does not touch myAcquiredFlag: after a scripted
			// QI_INPUT_NOT_ACQUIRED the next call succeeds again if the device was acquired
			// before.
			QI_InputSourceResult result = aResults.front();
			aResults.pop_front();
			return result;
		}
		return myDevice.myAcquiredFlag ? QI_INPUT_OK : QI_INPUT_NOT_ACQUIRED;
	}

	// Must outlive this object, whose destructor still writes to it.
	FakeDevice& myDevice;
};

// Owns the FakeDevice scripts and hands out a FakeSourceDevice over one of them for each
// successful CreateDevice. Tests set the public fields directly.
class FakeInputSource : public QI_IInputSource
{
public:
	FakeDevice& AddDevice(QI_InputSourceDeviceType aType, s32 aAxisCount, s32 aButtonCount, const char16_t* aName = u"device")
	{
		// Each device is allocated on its own, so the references returned earlier stay valid when
		// the vector grows.
		myDevices.push_back(std::make_unique<FakeDevice>());
		FakeDevice& device = *myDevices.back();
		device.myInfo.myType = aType;
		QI_CopyName(device.myInfo.myName, QI_InputSourceDeviceInfo::NAME_SIZE, aName);
		device.myAxisCount = aAxisCount;
		device.myButtonCount = aButtonCount;
		return device;
	}
	FakeDevice& AddKeyboard() { return AddDevice(QI_INPUT_DEVICE_KEYBOARD, 0, 256, u"Keyboard"); }
	FakeDevice& AddMouse(s32 aAxisCount = 3, s32 aButtonCount = 8) { return AddDevice(QI_INPUT_DEVICE_MOUSE, aAxisCount, aButtonCount, u"Mouse"); }
	FakeDevice& AddJoystick(s32 aAxisCount = 6, s32 aButtonCount = 12) { return AddDevice(QI_INPUT_DEVICE_JOYSTICK, aAxisCount, aButtonCount, u"Joystick"); }
	// Devices are numbered from 0 in the order they were added; the index is not checked.
	FakeDevice& Device(std::size_t aIndex) { return *myDevices[aIndex]; }

	bool Open(void* aWindow) override
	{
		// The window is kept even when the opening is scripted to fail.
		myWindow = aWindow;
		myOpenFlag = !myOpenFailsFlag;
		return myOpenFlag;
	}
	void Close() override
	{
		myOpenFlag = false;
		++myCloseCount;
	}
	// A failed enumeration gives -1, which differs from 0 for no devices attached.
	s32 GetDeviceCount() override { return myEnumFailsFlag ? -1 : s32(myDevices.size()); }
	bool GetDeviceInfo(s32 aIndex, QI_InputSourceDeviceInfo& aInfoOut) override
	{
		aInfoOut = myDevices[std::size_t(aIndex)]->myInfo;
		return true;
	}
	QI_IInputSourceDevice* CreateDevice(s32 aIndex) override
	{
		FakeDevice& device = *myDevices[std::size_t(aIndex)];
		// A scripted failure returns null before any object is made, so myCreatedFlag stays as it
		// was. Otherwise the caller owns the new object.
		return device.myCreateFailsFlag ? nullptr : new FakeSourceDevice(device);
	}
	bool ReadPauseKeyPressed() override
	{
		// Reading consumes the key press: one setting of myPauseFlag gives true once, then false.
		bool pressedFlag = myPauseFlag;
		myPauseFlag = false;
		return pressedFlag;
	}
	bool LoadIme() override { return myImeLoadedFlag; }
	bool IsImeLayout() override { return myImeLayoutFlag; }
	void SetImeOpen(bool aOpenFlag) override { myImeOpenCalls.push_back(aOpenFlag); }

	// Destroying the source frees these scripts, so the device objects made from them must be
	// deleted first.
	std::vector<std::unique_ptr<FakeDevice>> myDevices;
	bool myOpenFailsFlag = false;
	bool myEnumFailsFlag = false;
	bool myOpenFlag = false;
	s32 myCloseCount = 0;
	void* myWindow = nullptr;
	bool myPauseFlag = false;
	bool myImeLoadedFlag = true;
	bool myImeLayoutFlag = true;
	// One entry per SetImeOpen call, in call order.
	std::vector<bool> myImeOpenCalls;
};

// A window handle for Create; the back end never looks into it.
inline void* FakeWindow()
{
	// Static, so every call gives the same non-null address and a test can compare it with
	// myWindow.
	static int window;
	return &window;
}
