#include "QR_ObjectLightInputs.h"

#include "QR_DrawObjectRecord.h"
#include "QR_Light.h"

void QR_SetObjectLightInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	QR_NormalMeshLight (&someLights)[2])
{
	const QR_LightSet* set = anObject ? anObject->myLightSet : nullptr;
	anInputs.myLightSetFlag = set != nullptr;
	anInputs.myAmbientColor = set ? set->myAmbientColor : 0;
	anInputs.myLights = someLights;
	anInputs.myLightCount = 0;
	if (!set)
		return;
	for (s32 i = 0; i < set->myLightCount && i < 2; ++i)
	{
		const QR_Light* light = set->myLights[i];
		if (!light)
			continue;
		QR_NormalMeshLight& target = someLights[anInputs.myLightCount++];
		target = QR_NormalMeshLight();
		target.myType = light->myType;
		target.myRange = light->myRange;
		for (s32 c = 0; c < 3; ++c)
		{
			target.myPosition[c] = light->myPosition[c];
			target.myDirection[c] = light->myDirection[c];
			target.myColor[c] = set->myLightColors[i][c];
		}
	}
}
