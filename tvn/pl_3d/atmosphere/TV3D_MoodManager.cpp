// TV3D_MoodManager: loading the mood change files, registration, frame
// selection and the blend of the owners' parameters.
#include "TV3D_MoodManager.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QI_Time.h"

// Loading turns mood change files into name-sorted frames, and reading a parameter blends it.
// SetMoodFrame copies the last outputs into the start values, Update turns the clock into a blend
// factor, and GetDecimal and GetRGB mix start and target in PrivBlend. Each result is written to
// the output table, which is where the next frame change starts from.
TV3D_MoodManager* TV3D_MoodManager::ourInstance = nullptr;

TV3D_MoodManager* TV3D_MoodManager::Create(const Ice* aList)
{
	// A second Create deletes the earlier manager, so a pointer kept from GetInstance is stale
	// afterwards.
	Destroy();
	ourInstance = new TV3D_MoodManager();
	ourInstance->LoadMoods(aList);
	return ourInstance;
}

TV3D_MoodManager* TV3D_MoodManager::GetInstance()
{
	return ourInstance;
}

void TV3D_MoodManager::Reload(const Ice* aList)
{
	if (ourInstance)
		ourInstance->LoadMoods(aList);
}

void TV3D_MoodManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

void TV3D_MoodManager::PrivReset()
{
	// The indices refer to myFrames and must go with it. A factor of 0 with a negative length
	// leaves Update idle until a frame is selected. myEnabledFlag and myHeldFlag outlive a reload.
	myCurrentFrame = -1;
	myPreviousFrame = -1;
	myBlendFactor = 0.0f;
	myBlendLength = -1.0f;
	myBlendStart = 0.0f;
	myStartValues.clear();
	myOutputValues.clear();
	myFrames.clear();
}

void TV3D_MoodManager::LoadMoods(const Ice* aList)
{
	PrivReset();
	if (!aList)
		return;
	// The count is taken again before every entry.
	for (u32 i = 0; i < Ice::GetNumMembers(aList, true); ++i)
	{
		// This counts frames made, not entries read, so entries that failed to load use up none of
		// the limit.
		if (myFrames.size() >= size_t(MAX_FRAMES))
		{
			QC_ERROR("MAPTEAM: More than %d mood change files, the rest is ignored", s32(MAX_FRAMES));
			return;
		}
		PrivLoadEntry(Ice::GetMemberAtIndex(aList, i));
	}
}

void TV3D_MoodManager::PrivLoadEntry(const Ice* anEntry)
{
	// An entry with members, or a reference to nothing, names no file.
	const char* path = Ice::GetValue(anEntry);
	if (!path)
		return;
	const u32 id = Ice::GetName(anEntry);
	Ice* file = Ice::Create(path);
	if (!file)
	{
		QC_ERROR("MAPTEAM: Could not load mood change file %s", path);
		return;
	}
	// From here on the file tree is owned by this method, and each way out has to delete it.
	const Ice* setup = Ice::GetMember(file, "myMoodSetup", Ice::FAIL_SILENT);
	if (!setup)
	{
		QC_ERROR("MAPTEAM: Invalid mood change file %s", path);
		Ice::Delete(file);
		return;
	}
	const Ice* variables = Ice::GetMember(setup, "myMoodVariables", Ice::FAIL_SILENT);
	// A set-up without a variable list makes no frame and is not logged.
	if (!variables)
	{
		Ice::Delete(file);
		return;
	}
	auto frame = std::make_unique<TV3D_MoodFrame>();
	frame->myId = id;
	const u32 count = Ice::GetNumMembers(variables, true);
	for (u32 v = 0; v < count; ++v)
	{
		const Ice* element = Ice::GetMemberAtIndex(variables, v);
		if (!element)
			continue;
		if (frame->myVariables.size() >= size_t(MAX_VARIABLES))
		{
			QC_ERROR("MAPTEAM: More than %d variables in mood change file %s, the rest is ignored", s32(MAX_VARIABLES),
				path);
			break;
		}
		TV3D_MoodVariable variable;
		variable.Read(element);
		TV3D_MoodFrame::Insert(frame->myVariables, variable);
	}
	myFrames.push_back(std::move(frame));
	// The frame holds its own copies of the texts, so it can outlive the file tree.
	Ice::Delete(file);
}

// Only the frames loaded at the time of the call are touched. LoadMoods replaces them, so
// registrations have to be repeated after a reload.
void TV3D_MoodManager::RegisterVariable(const TV3D_MoodVariable& aVariable, bool aRegisterFlag)
{
	for (const std::unique_ptr<TV3D_MoodFrame>& frame : myFrames)
	{
		const s32 index = TV3D_MoodFrame::Find(frame->myVariables, aVariable.myName.c_str());
		if (index >= 0)
		{
			const TV3D_MoodVariable& known = frame->myVariables[size_t(index)];
			if (!aRegisterFlag)
				frame->myVariables.erase(frame->myVariables.begin() + index);
			else if (known.myType != aVariable.myType)
				QC_ERROR("wrong mood variable type, %s != %s or %d != %d", known.myName.c_str(), aVariable.myName.c_str(),
					known.myType, aVariable.myType);
		}
		else if (aRegisterFlag)
		{
			TV3D_MoodFrame::Insert(frame->myVariables, aVariable);
		}
	}
}

s32 TV3D_MoodManager::FindMoodFrame(u32 anId) const
{
	for (size_t i = 0; i < myFrames.size(); ++i)
		if (myFrames[i]->myId == anId)
			return s32(i);
	return -1;
}

bool TV3D_MoodManager::SetMoodFrame(s32 anIndex, f32 aLength)
{
	// The index is tested before the held flag, so a bad index is refused even while frames are
	// held.
	if (anIndex < -1 || anIndex >= GetFrameCount())
	{
		QC_ERROR("No mood frame %d (%d loaded)", anIndex, GetFrameCount());
		return false;
	}
	if (myHeldFlag)
		return true;
	myBlendLength = aLength;
	myBlendFactor = 0.0f;
	myBlendStart = QI_Time::ourCurrentTime;
	// Selecting the current frame again restarts the clock but keeps the start values from when it
	// was entered.
	if (anIndex != myCurrentFrame)
	{
		myPreviousFrame = myCurrentFrame;
		myCurrentFrame = anIndex;
		// Starting from the shown values avoids a jump when a blend is cut short: halfway from 10
		// to 20 the output is 15, and the new blend begins at 15.
		myStartValues = myOutputValues;
	}
	return true;
}

void TV3D_MoodManager::RestartInterpolation(f32 aLength)
{
	myBlendLength = aLength;
	myBlendFactor = 0.0f;
	myBlendStart = QI_Time::ourCurrentTime;
}

void TV3D_MoodManager::Update()
{
	// Once the factor reaches 1 the blend is finished and the clock is no longer read.
	if (!(myBlendFactor < 1.0f))
		return;
	if (myBlendLength > 0.0f)
	{
		// With a start of 10 and a length of 4, time 11 gives 0.25, and time 15 gives 1.25, which
		// is cut to 1.
		const f32 factor = (f32(QI_Time::ourCurrentTime) - myBlendStart) / myBlendLength;
		myBlendFactor = factor >= 1.0f ? 1.0f : factor;
	}
	else if (myBlendLength == 0.0f)
	{
		// Zero is handled apart to avoid dividing by it. A negative length matches neither branch,
		// so a factor set through SetInterpolation stays.
		myBlendFactor = 1.0f;
	}
}

void TV3D_MoodManager::PrivBlend(const char* aName, TV3D_MoodDataType aType, s32 aCount, const f32* aDefault,
	f32* aValueOut)
{
	f32 start[3];
	// A parameter not yet read when the frame was entered has no start value and begins at the
	// owner's own.
	const s32 startIndex = TV3D_MoodFrame::Find(myStartValues, aName);
	for (s32 c = 0; c < aCount; ++c)
		start[c] = startIndex >= 0 ? myStartValues[size_t(startIndex)].myDecimals[c] : aDefault[c];
	const f32* target = aDefault;
	if (myCurrentFrame >= 0)
	{
		const TV3D_MoodVariable* variable = FindVariable(myCurrentFrame, aName);
		// With start as its own target, a missing or disabled variable holds the value shown on
		// entry, whatever the factor.
		if (!variable || !variable->myEnabledFlag)
			target = start;
		else if (!variable->myUseEnvParamsFlag)
			target = variable->myDecimals;
	}
	const f32 f = myBlendFactor;
	// Start 10, target 20 and factor 0.25 give 12.5. Each component is read before it is written,
	// so aDefault and aValueOut may be the same array.
	for (s32 c = 0; c < aCount; ++c)
		aValueOut[c] = (1.0f - f) * start[c] + f * target[c];
	const s32 outputIndex = TV3D_MoodFrame::Find(myOutputValues, aName);
	if (outputIndex >= 0)
	{
		// Only the output table changes here, so reading a parameter twice in a frame does not
		// advance its blend.
		for (s32 c = 0; c < aCount; ++c)
			myOutputValues[size_t(outputIndex)].myDecimals[c] = aValueOut[c];
		return;
	}
	TV3D_MoodVariable output(aName, aType);
	for (s32 c = 0; c < aCount; ++c)
		output.myDecimals[c] = aValueOut[c];
	TV3D_MoodFrame::Insert(myOutputValues, output);
}

f32 TV3D_MoodManager::GetDecimal(const char* aName, f32 aDefault)
{
	f32 value = aDefault;
	if (aName)
		PrivBlend(aName, MOOD_DATATYPE_DECIMAL, 1, &aDefault, &value);
	return value;
}

void TV3D_MoodManager::GetRGB(const char* aName, const f32 (&aDefault)[3], f32 (&aValueOut)[3])
{
	for (s32 c = 0; c < 3; ++c)
		aValueOut[c] = aDefault[c];
	if (aName)
		PrivBlend(aName, MOOD_DATATYPE_RGB, 3, aDefault, aValueOut);
}

const TV3D_MoodVariable* TV3D_MoodManager::FindVariable(s32 aFrame, const char* aName) const
{
	s32 index = -1;
	return FindVariable(aFrame, aName, index);
}

const TV3D_MoodVariable* TV3D_MoodManager::FindVariable(s32 aFrame, const char* aName, s32& anIndexOut) const
{
	anIndexOut = -1;
	if (aFrame < 0 || aFrame >= GetFrameCount())
		return nullptr;
	const TV3D_MoodFrame& frame = *myFrames[size_t(aFrame)];
	anIndexOut = TV3D_MoodFrame::Find(frame.myVariables, aName);
	// The pointer leads into the frame's vector, so RegisterVariable or LoadMoods can invalidate
	// it.
	return anIndexOut >= 0 ? &frame.myVariables[size_t(anIndexOut)] : nullptr;
}
