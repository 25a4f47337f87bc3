// TV3D_LargeObjectSplitter_StandIn: the splitting of large objects (roads)
// into per-cell pieces of the vegetation and terrain detail (subsystem 28)
// until it is built: an object becomes one piece, the whole of it (its
// template, one more reference, with its rotation and position), in the
// ground cell of its position. TV3D_LargeObjectSplitter replaces it.
#pragma once

#include "QC_Types.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <vector>

class TV3D_LargeObjectSplitter_StandIn
{
public:
	enum : s32
	{
		CELLS = 16, // cells across the map
	};

	struct Piece
	{
		QR_TemplateObject* myTemplate = nullptr; // one reference, the caller's
		s32 myCell[2] = {0, 0};
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 myRows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	};

	// Splits anObject over a map aMapSize world units across; false when it
	// has no template or the size is not positive.
	static bool Split(const QR_MainObject& anObject, std::vector<Piece>& aPiecesOut, f32 aMapSize)
	{
		if (!anObject.myTemplate || aMapSize <= 0.0f)
			return false;
		Piece piece;
		piece.myTemplate = anObject.myTemplate;
		QR_TemplateObject::AddRef(piece.myTemplate);
		for (s32 k = 0; k < 3; ++k)
		{
			piece.myPosition[k] = anObject.myMatrix.m[3][k];
			for (s32 c = 0; c < 3; ++c)
				piece.myRows[k][c] = anObject.myMatrix.m[k][c];
		}
		const f32 cell = aMapSize / f32(CELLS);
		piece.myCell[0] = std::clamp(s32(piece.myPosition[0] / cell), 0, CELLS - 1);
		piece.myCell[1] = std::clamp(s32(piece.myPosition[2] / cell), 0, CELLS - 1);
		aPiecesOut.push_back(piece);
		return true;
	}
};
