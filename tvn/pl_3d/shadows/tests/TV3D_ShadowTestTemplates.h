// Shadow templates made in memory for the tests of the shadows' users: a
// stencil template with given distances and parts, and a blob template
// (whose section no file can carry yet) with its instance. Each instance
// holds its template's one reference: deleting the instance deletes the
// template. Test code only.
#pragma once

#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <vector>

class TV3D_TestBlobTemplate : public TV3D_ShadowTemplate
{
public:
	TV3D_TestBlobTemplate() { myType = TYPE_BLOB; }
	TV3D_ShadowInstance* CreateInstance(QR_MainObject* aModel) override;

protected:
	bool Load(TV3D_ShadowFileReader&, s32, const char*) override { return false; }
};

class TV3D_TestBlobInstance : public TV3D_ShadowInstance
{
public:
	TV3D_TestBlobInstance(QR_MainObject* aModel, TV3D_ShadowTemplate* aTemplate) : TV3D_ShadowInstance(aModel, aTemplate) {}
	void Update(s32) override {}
};

inline TV3D_ShadowInstance* TV3D_TestBlobTemplate::CreateInstance(QR_MainObject* aModel)
{
	return new TV3D_TestBlobInstance(aModel, this);
}

// A blob shadow instance on aModel (may be null).
inline TV3D_ShadowInstance* TV3D_MakeTestBlob(QR_MainObject* aModel = nullptr)
{
	return (new TV3D_TestBlobTemplate())->CreateInstance(aModel);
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
