// The shadow instance's base: its template reference.
#include "TV3D_ShadowInstance.h"

#include "TV3D_ShadowTemplate.h"

TV3D_ShadowInstance::TV3D_ShadowInstance(QR_MainObject* aModel, TV3D_ShadowTemplate* aTemplate)
	: myModel(aModel), myTemplate(aTemplate)
{
}

TV3D_ShadowInstance::~TV3D_ShadowInstance()
{
	if (myTemplate)
		myTemplate->Release();
}
