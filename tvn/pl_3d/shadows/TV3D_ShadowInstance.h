// TV3D_ShadowInstance: a shadow template bound to one model instance. It holds
// one reference to its template (released by the destructor) and follows the
// model, which outlives it. Update builds what the renderer draws for the
// first part given (-1: all parts). Main thread, or one worker-pool job per
// instance at a time (the shadow manager's threaded updates).
#pragma once

#include "QC_Types.h"

class QR_MainObject;
class TV3D_ShadowTemplate;

class TV3D_ShadowInstance
{
public:
	TV3D_ShadowInstance(QR_MainObject* aModel, TV3D_ShadowTemplate* aTemplate);
	virtual ~TV3D_ShadowInstance();
	TV3D_ShadowInstance(const TV3D_ShadowInstance&) = delete;
	TV3D_ShadowInstance& operator=(const TV3D_ShadowInstance&) = delete;

	virtual void Update(s32 aFirstPart) = 0;

	QR_MainObject* GetModel() const { return myModel; }
	TV3D_ShadowTemplate* GetTemplate() const { return myTemplate; }

protected:
	QR_MainObject* myModel;
	TV3D_ShadowTemplate* myTemplate; // one reference held
};
