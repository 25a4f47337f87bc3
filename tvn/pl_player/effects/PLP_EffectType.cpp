/*
 * Turns an effect type node into an immutable table and serves picks from it. Create builds the
 * object and runs PrivInit, which reads the lists in a fixed order and gives up at the first
 * required one that is missing or unreadable; Create then deletes the half-filled object, so
 * callers get a complete type or null. Explosions and post effects share one entry reader. The
 * getters either check an index or draw one through PLP_EffectRandom, and the pointers they return
 * point into the type's own vectors, so they last as long as the type does.
 */
#include "PLP_EffectType.h"

#include "PLP_EffectRandom.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Vector3.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"

#include <cstring>

namespace
{
	// Turns a missing value into empty text, because assigning a null pointer to a std::string is
	// undefined behaviour.
	const char* locText(const Ice* aNode, const char* aName, s32 aFailMode = Ice::FAIL_LOG)
	{
		const char* value = Ice::GetMemberValue(aNode, aName, aFailMode);
		return value ? value : "";
	}

	f32 locFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode);
	}

	// Reads every entry of a list of explosion entries; false at the first
	// entry that cannot be read.
	bool locReadExplosions(const Ice* aList, std::vector<PLP_EffectType::Explosion>& anOut)
	{
		const u32 count = Ice::GetNumMembers(aList, true);
		// Sized up front so each entry is read in place. After a failure the list holds the
		// entries read so far and default ones behind them, so the caller has to discard it.
		anOut.resize(count);
		for (u32 i = 0; i < count; ++i)
		{
			if (!PLP_EffectType::ReadExplosion(Ice::GetMemberAtIndex(aList, i), anOut[i]))
				return false;
		}
		return true;
	}
}

PLP_EffectType* PLP_EffectType::Create(const Ice* aNode)
{
	PLP_EffectType* type = new PLP_EffectType();
	if (!type->PrivInit(aNode))
	{
		delete type;
		return nullptr;
	}
	return type;
}

PLP_EffectType::Orientation PLP_EffectType::ReadOrientation(const char* aText)
{
	// The index found is cast straight to Orientation, so the order here must match the enum
	// values: "HIT_ALIGNED_RANDOM_ROT" sits at index 2 and gives 2.
	static const char* const locNames[] = {"WORLD_Y_UP_RANDOM_ROT", "HIT_ALIGNED_AND_DIRECTED", "HIT_ALIGNED_RANDOM_ROT", "WORLD_ALIGNED"};
	// A null text fails the loop condition at once and takes the same fallback as an unknown name.
	for (s32 i = 0; aText && i < 4; ++i)
	{
		if (std::strcmp(aText, locNames[i]) == 0)
			return Orientation(i);
	}
	return WORLD_Y_UP_RANDOM_ROT;
}

bool PLP_EffectType::ReadExplosion(const Ice* aNode, Explosion& anOut)
{
	if (!aNode)
		return false;
	// Clears what an entry used before still holds; the random states are appended below and would
	// otherwise pile up.
	anOut = Explosion();
	anOut.myTimeToLive = locFloat(aNode, "myTimeToLive");
	anOut.myFile = locText(aNode, "myFile");
	anOut.myOrientation = ReadOrientation(Ice::GetMemberValue(aNode, "myImpactOrientation", Ice::FAIL_LOG));
	// The physics file is optional, so its absence is not logged, unlike that of the other
	// members.
	anOut.myPhysFile = locText(aNode, "myPhysFile", Ice::FAIL_SILENT);
	// A missing list of states reads as an empty one.
	const Ice* states = Ice::GetMember(aNode, "myRandomStates", Ice::FAIL_LOG);
	const u32 stateCount = states ? Ice::GetNumMembers(states, true) : 0;
	for (u32 i = 0; i < stateCount; ++i)
	{
		const char* state = Ice::GetValue(Ice::GetMemberAtIndex(states, i));
		anOut.myRandomStates.emplace_back(state ? state : "");
	}
	const Ice* wind = Ice::GetMember(aNode, "myWindEffect", Ice::FAIL_LOG);
	if (wind)
	{
		anOut.myWindSpeed = locFloat(wind, "myWindSpeed");
		anOut.myWindExpandTime = locFloat(wind, "myWindExpandTime");
		anOut.myWindTime = locFloat(wind, "myWindTime");
		anOut.myWindRadius = locFloat(wind, "myWindRadius");
		anOut.myDebrisRadius = locFloat(wind, "myExploDebrisRadius");
		anOut.myDebrisForce = locFloat(wind, "myExploDebrisForce");
		anOut.myDebrisSpreadSpeed = locFloat(wind, "myExploDebrisSpreadSpeed");
		anOut.myDebrisTime = locFloat(wind, "myExploDebrisTime");
		// Without debris values of its own the push follows the gust.
		if (anOut.myDebrisRadius == 0.0f && anOut.myWindRadius != 0.0f)
		{
			// Only the radius decides: at zero, the other three debris values are replaced too,
			// even if the node gave them. A gust of radius 10, expand time 0.5 and wind time 2
			// gives radius 10, spread speed 10 / 0.5 * 0.21 = 4.2, force 5 and time 0.4.
			anOut.myDebrisRadius = anOut.myWindRadius;
			anOut.myDebrisSpreadSpeed = anOut.myWindRadius / anOut.myWindExpandTime * 0.21f;
			anOut.myDebrisForce = anOut.myWindRadius * 0.5f;
			anOut.myDebrisTime = anOut.myWindTime * 0.2f;
		}
	}
	return true;
}

bool PLP_EffectType::PrivInit(const Ice* aNode)
{
	// 1.
	const Ice* explosions = Ice::GetMember(aNode, "myExplosions", Ice::FAIL_LOG);
	// All five lists are looked up before the first early return, so one load reports every
	// missing list. Explosions, post effects and hit sounds are required, though each may be
	// empty; scorch marks and the script may be absent.
	const Ice* postEffects = Ice::GetMember(aNode, "myPostEffects", Ice::FAIL_LOG);
	const Ice* hitSounds = Ice::GetMember(aNode, "myHitSounds", Ice::FAIL_LOG);
	const Ice* scorchMarks = Ice::GetMember(aNode, "myScorchMarkImages", Ice::FAIL_LOG);
	const Ice* script = Ice::GetMember(aNode, "myEffectScript", Ice::FAIL_LOG);
	// A type without a material keeps key 0, which no material's hash is
	// taken to be.
	const char* material = Ice::GetMemberValue(aNode, "myMaterial", Ice::FAIL_LOG);
	myMaterial = material ? QC_HashString(material) : 0;
	// 2. - 3.
	if (!explosions || !locReadExplosions(explosions, myExplosions))
		return false;
	if (!postEffects)
		return false;
	myPostEffectChance = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myPostEffectsSpawningPercentage", aNode);
	if (!locReadExplosions(postEffects, myPostEffects))
		return false;
	// 4.
	if (!hitSounds)
		return false;
	const u32 soundCount = Ice::GetNumMembers(hitSounds, true);
	for (u32 i = 0; i < soundCount; ++i)
	{
		const char* sound = Ice::GetValue(Ice::GetMemberAtIndex(hitSounds, i));
		myHitSounds.push_back(QC_HashString(sound ? sound : ""));
	}
	// 5.
	if (myExplosions.empty() && myHitSounds.empty())
		QC_LOG("PLP_EffectType::Init(): warning, effect had zero models and zero sounds");
	// 6.
	if (scorchMarks)
	{
		// One pair of radii serves every mark of the type. It is read only when the image list
		// exists, so a type without marks logs no missing radius.
		const f32 minRadius = locFloat(aNode, "myScorchMarkMinRadius");
		const f32 maxRadius = locFloat(aNode, "myScorchMarkMaxRadius");
		const u32 count = Ice::GetNumMembers(scorchMarks, true);
		for (u32 i = 0; i < count; ++i)
		{
			const char* image = Ice::GetValue(Ice::GetMemberAtIndex(scorchMarks, i));
			ScorchMark mark;
			mark.myImage = image ? QC_HashString(image) : 0;
			mark.myImageName = image ? image : "";
			mark.myMinRadius = minRadius;
			mark.myMaxRadius = maxRadius;
			myScorchMarks.push_back(mark);
		}
	}
	// 7.
	const u32 lines = script ? Ice::GetNumMembers(script, true) : 0;
	for (u32 i = 0; i < lines; ++i)
	{
		const char* line = Ice::GetValue(Ice::GetMemberAtIndex(script, i));
		// Each line ends in a newline, the last one too: "a" and "b" become "a\nb\n". An entry
		// without a value still adds an empty line, which keeps the line numbering.
		myEffectScript += line ? line : "";
		myEffectScript += '\n';
	}
	return true;
}

const PLP_EffectType::Explosion* PLP_EffectType::GetExplosion(s32 anIndex) const
{
	// The sign is tested before the cast to size_t, which would turn -1 into a huge index.
	return anIndex >= 0 && anIndex < GetNumExplosions() ? &myExplosions[size_t(anIndex)] : nullptr;
}

const PLP_EffectType::Explosion* PLP_EffectType::GetPostEffect(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < GetNumPostEffects() ? &myPostEffects[size_t(anIndex)] : nullptr;
}

const PLP_EffectType::Explosion* PLP_EffectType::GetRandomExplosion() const
{
	// The empty test comes first, so Pick is never asked to choose among zero entries. Its result
	// is used as an index unchecked and must lie in 0 to count - 1.
	return myExplosions.empty() ? nullptr : &myExplosions[size_t(PLP_EffectRandom::Pick(GetNumExplosions()))];
}

const PLP_EffectType::Explosion* PLP_EffectType::GetRandomPostEffect() const
{
	return myPostEffects.empty() ? nullptr : &myPostEffects[size_t(PLP_EffectRandom::Pick(GetNumPostEffects()))];
}

const PLP_EffectType::ScorchMark* PLP_EffectType::GetRandomScorchMark() const
{
	return myScorchMarks.empty() ? nullptr : &myScorchMarks[size_t(PLP_EffectRandom::Pick(s32(myScorchMarks.size())))];
}

u32 PLP_EffectType::GetRandomHitSound() const
{
	return myHitSounds.empty() ? 0 : myHitSounds[size_t(PLP_EffectRandom::Pick(s32(myHitSounds.size())))];
}

bool PLP_EffectType::PlayHitSound(const QC_Vector3f& aPoint) const
{
	if (!QS2_Engine::ourEngine)
		return false;
	// Drawn only once an engine is known to exist, so a run without sound takes no number from the
	// random sequence here. A hash of 0 means there is nothing to play.
	const u32 sound = GetRandomHitSound();
	return sound != 0 && QS2_Utility::PlayAtPosition(s32(sound), aPoint.x, aPoint.y, aPoint.z);
}
