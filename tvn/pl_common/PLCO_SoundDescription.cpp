/*
 * Copies a node's sound members into a packed value, keeping the sound as a hash so that no text
 * is held.
 */
#include "PLCO_SoundDescription.h"

#include "Ice.h"
#include "QC_Hash.h"

bool PLCO_SoundDescription::Read(const Ice* aNode, PLCO_SoundDescription& aDescriptionOut)
{
	aDescriptionOut.myBaseFrequency = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myBaseFrequency", aNode);
	const char* sound = Ice::GetMemberValue(aNode, "mySound", Ice::FAIL_LOG);
	// A missing and an empty name both give 0, not a hash.
	aDescriptionOut.mySound = sound && sound[0] ? QC_HashString(sound) : 0;
	aDescriptionOut.mySpeedShiftFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "mySpeedShiftFlag", aNode) != 0;
	aDescriptionOut.myDopplerShiftFlag = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myDopplerShiftFlag", aNode) != 0;
	return true;
}
