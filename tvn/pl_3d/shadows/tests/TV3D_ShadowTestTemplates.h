// Shadow templates made in memory for the tests of the shadows' users: a
// stencil template with given distances and parts, and a blob template
// with its instance. Each instance
// holds its template's one reference: deleting the instance deletes the
// template. Test code only.
#pragma once

#include "TV3D_ShadowBlobInstance.h"
#include "TV3D_ShadowBlobTemplate.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <vector>

// A blob shadow instance on aModel (may be null): one whole-model part of
// 2 x 2 around the model, in the bucket aBucket (-1: none, so it is never
// drawn).
inline TV3D_ShadowInstance* TV3D_MakeTestBlob(QR_MainObject* aModel = nullptr, s32 aBucket = -1)
{
	TV3D_ShadowBlobPart part;
	part.myBucket = aBucket;
	part.myRect[0] = part.myRect[1] = -1.0f;
	part.myRect[2] = part.myRect[3] = 1.0f;
	return new TV3D_ShadowBlobInstance(aModel, new TV3D_ShadowBlobTemplate({part}));
}

// A stencil template of aParts with the switch distance aSwitch (its parts
// following the whole model), and its instance on aModel (may be null).
inline TV3D_ShadowStencilInstance* TV3D_MakeTestStencil(
	f32 aSwitch, std::vector<TV3D_ShadowStencilPart> aParts = {}, QR_MainObject* aModel = nullptr)
{
	auto* shadow = new TV3D_ShadowStencilTemplate();
	shadow->mySwitchDistance = aSwitch;
	shadow->myShadowLength = 200.0f;
	for (TV3D_ShadowStencilPart& part : aParts)
	{
		part.myVertexCount = s32(part.myPositions.size() / 3);
		part.myFaceCount = s32(part.myFaces.size() / 3);
		part.myEdgeCount = s32(part.myEdges.size());
		shadow->GetMutableParts().push_back(part);
	}
	return new TV3D_ShadowStencilInstance(aModel, shadow, false);
}
