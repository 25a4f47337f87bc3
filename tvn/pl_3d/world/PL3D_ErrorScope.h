// PL3D_ErrorScope: the renderer errors of one model's load or creation, laid
// at the door of a department ("ARTTEAM" for models, units, projectiles,
// props and their parts; "MAPTEAM" for roads, surround meshes and map
// models) and of the model file.
//
// Opening sets aside an error still pending from before (its code, source
// and detail: it is not this model's) and clears the record. Closing reports
// an error raised meanwhile through PL3D_World::ReportQR_Error when the
// world exists, clears the record again and raises the set-aside error once
// more, its detail unchanged, for whoever owns it. Scopes nest: a prop's
// parts report their own errors, and the prop's scope those of the prop.
// Main thread and loading thread alike (the record is per thread).
#pragma once

#include "QR_Error.h"

class PL3D_ErrorScope
{
public:
	// aTag and aFile must outlive the scope.
	PL3D_ErrorScope(const char* aTag, const char* aFile);
	~PL3D_ErrorScope();
	PL3D_ErrorScope(const PL3D_ErrorScope&) = delete;
	PL3D_ErrorScope& operator=(const PL3D_ErrorScope&) = delete;

private:
	const char* myTag;
	const char* myFile;
	QR_Error::Pending mySetAside;
};
