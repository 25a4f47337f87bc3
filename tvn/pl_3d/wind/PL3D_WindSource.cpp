// The world's wind sources: their list and their part of each frame.
#include "PL3D_WindSource.h"

#include "TV3D_GrassWind.h"

#include "QR_MainObject.h"

#include <algorithm>

PL3D_WindSource::PL3D_WindSource(const QR_MainObject* aModel) : myModel(aModel)
{
	ourSources.push_back(this);
}

PL3D_WindSource::~PL3D_WindSource()
{
	// Kept in the order they were made.
	const auto found = std::find(ourSources.begin(), ourSources.end(), this);
	if (found != ourSources.end())
		ourSources.erase(found);
}

void PL3D_WindSource::AddToGrassWind() const
{
	TV3D_GrassWind* wind = TV3D_GrassWind::GetInstance();
	if (mySwitchedOffFlag || !myModel || !wind)
		return;
	const QC_Matrix44& matrix = myModel->myMatrix;
	wind->AddSource(QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]));
}

void PL3D_WindSource::AddAllToGrassWind()
{
	if (!TV3D_GrassWind::GetInstance())
		return;
	for (const PL3D_WindSource* source : ourSources)
		source->AddToGrassWind();
}
