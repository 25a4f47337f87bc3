// Emitters attached to a model instance: the bones a generic emitter takes
// from its owner's template.
#include "QR_GenericParticleEmittor.h"

#include "QR_MainObject.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace
{
	// A bone's parent: the bone its first motion is relative to; -2 when it
	// has no motion to say.
	s32 locParentOf(const QR_TemplateObject& aTemplate, s32 aBone)
	{
		const QR_TemplateBone& bone = aTemplate.myBones[aBone];
		// A stored negative parent stays distinct from -2, so SetOwner can clamp it to bone 0 yet
		// leave the cluster bone alone when there is no motion to read.
		return bone.myMotionCount > 0 ? bone.myMotions[0].myParentIndex : -2;
	}

	s32 locFindBone(const QR_TemplateObject& aTemplate, const char* aName)
	{
		for (u32 i = 0; i < aTemplate.myBoneCount; ++i)
			if (aTemplate.myBones[i].myName && std::strcmp(aTemplate.myBones[i].myName, aName) == 0)
				return s32(i);
		return -1;
	}
}

void QR_GenericParticleEmittor::SetOwner(QR_MainObject* anOwner, s32 aBone)
{
	myOwner = anOwner;
	myOwnerBone = aBone;
	if (!anOwner || !anOwner->myTemplate || !myDefinition)
		return;
	const QR_TemplateObject& source = *anOwner->myTemplate;
	const s32 boneCount = s32(source.myBoneCount);

	if (UsesClusterLight() && !myDefinition->myClusterLightingBone.empty())
	{
		std::string word = myDefinition->myClusterLightingBone;
		for (char& c : word)
			c = char(std::tolower(static_cast<unsigned char>(c)));
		// The five words count only with a valid aBone; without one, a word such as "self" is
		// looked up as a bone name below.
		const bool relative = aBone >= 0 && aBone < boneCount
			&& (word == "self" || word == "parent" || word == "child" || word == "prev" || word == "next");
		if (relative)
		{
			if (word == "next")
				myClusterBone = std::min(aBone + 1, boneCount - 1);
			else if (word == "prev")
				myClusterBone = std::max(aBone - 1, 0);
			else if (word == "self")
				myClusterBone = aBone;
			else if (word == "parent")
			{
				const s32 parent = locParentOf(source, aBone);
				if (parent != -2)
					myClusterBone = std::max(parent, 0);
			}
			else
			{
				// There is no break: of several children the one with the highest index wins, and
				// with none myClusterBone keeps its value.
				for (s32 i = 0; i < boneCount; ++i)
					if (locParentOf(source, i) == aBone)
						myClusterBone = i;
			}
		}
		else
		{
			// The search takes the definition's own spelling, not the lowered word, because strcmp
			// tells upper from lower case.
			const s32 found = locFindBone(source, myDefinition->myClusterLightingBone.c_str());
			if (found >= 0)
				myClusterBone = found;
		}
	}

	if ((myDefinition->myFlags & QR_PARTICLE_EMITTORSPACE) && !myDefinition->myConnectToBone.empty() && anOwner->myBones)
	{
		// The index is found in the template but used on the owner's bones, so both arrays must
		// keep the same order. The pointer holds only as long as the owner's array stays in place.
		const s32 found = locFindBone(source, myDefinition->myConnectToBone.c_str());
		if (found >= 0)
			myConnectedBone = &anOwner->myBones[found];
	}
}
