// The drawer's lines, arcs, rectangles and world overlays: queueing and
// drawing.
#include "QG_CustomDraw.h"
#include "QG_GuiDrawer.h"
#include "QR_Render.h"

#include <cmath>
#include <cstring>

namespace
{
	// Textured screen-space vertex (lines).
	struct locLineVertex
	{
		// Positions are already pixels: the drawing code fills in a reciprocal w of 1 and a
		// constant depth. The field order is the byte layout of the vertex buffer, so it must not
		// change on its own.
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	// Coloured screen-space vertex (arcs, rectangles).
	struct locColorVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
	};
	// The vertices are written through a cast into memory reserved by byte size, so the struct
	// must match the size passed to DrawWithBaseIndex exactly.
	static_assert(sizeof(locLineVertex) == QG_GuiDrawer::VERTEX_SIZE);
	// PrivDrawArc and PrivDrawRect pass this 20 as a literal; a new field here means changing
	// those calls too.
	static_assert(sizeof(locColorVertex) == 20);

	// Rectangles and dash columns: rounded, then shifted by half a pixel.
	f32 locRound(f32 aValue)
	{
		// For example 100.3 becomes 100.8, truncates to 100 and ends as 99.5.
		return f32(s32(aValue + 0.5f)) - 0.5f;
	}

	// Step of the arc outline: 2 pi / 63.
	constexpr f32 ARC_STEP = 0.0997331f;
}

void QG_GuiDrawer::DrawLine(const f32 aPoints[4], u32 aColor, f32 aWidth)
{
	PrivQueueLine(aPoints, aColor, aWidth, 0.0f, 0);
}

void QG_GuiDrawer::DrawDashedLine(const f32 aPoints[4], u32 aColor, f32 aWidth, f32 aDashLength)
{
	PrivQueueLine(aPoints, aColor, aWidth, aDashLength, 1);
}

void QG_GuiDrawer::PrivQueueLine(const f32 aPoints[4], u32 aColor, f32 aWidth, f32 aDashLength, s32 aMode)
{
	// The limits are fractions of the screen, so at 1920 x 1080 a line is dropped when it spans
	// less than 9.6 pixels across and also less than 5.4 down. One long extent is enough to keep
	// it.
	if ((std::fabs(aPoints[0] - aPoints[2]) < 0.005f && std::fabs(aPoints[1] - aPoints[3]) < 0.005f) ||
		(aColor >> 24) == 0)
		return;
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_LINE;
	command.myColor = aColor;
	// The size comes from the command's array because aPoints is only a pointer here; the caller
	// must supply four values. They are copied, so its array need not outlive the call.
	std::memcpy(command.myRect, aPoints, sizeof(command.myRect));
	command.myLineWidth = aWidth;
	command.myDashLength = aDashLength;
	command.myLineMode = aMode;
	myCommands.push_back(command);
}

void QG_GuiDrawer::DrawArc(const f32 aCentre[2], f32 aRadius, f32 aThickness, f32 aStartAngle, f32 anEndAngle,
	u32 aColor)
{
	// Written as a negation so that a NaN angle is refused along with an empty or reversed span.
	if (!(anEndAngle > aStartAngle))
		return;
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_ARC;
	command.myColor = aColor;
	command.myRect[0] = aCentre[0];
	command.myRect[1] = aCentre[1];
	command.myRadius = aRadius;
	command.myThickness = aThickness;
	command.myStartAngle = aStartAngle;
	command.myEndAngle = anEndAngle;
	myCommands.push_back(command);
}

void QG_GuiDrawer::DrawRect(const f32 aRect[4], f32 aBorderWidth, u32 aBorderColor, u32 aFillColor)
{
	// Nothing is rejected here: a rectangle with both alphas 0 still takes a place in the queue,
	// and PrivDrawRect then draws nothing for it.
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_RECT;
	command.myColor = aFillColor;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	command.myBorderWidth = aBorderWidth;
	command.myBorderColor = aBorderColor;
	myCommands.push_back(command);
}

void QG_GuiDrawer::DrawWorldOverlay(const f32 aRect[4])
{
	QG_DrawCommand command;
	command.myKind = QG_DrawCommand::KIND_WORLD_OVERLAY;
	command.myColor = 0xFFFFFFFF;
	std::memcpy(command.myRect, aRect, sizeof(command.myRect));
	myCommands.push_back(command);
}

void QG_GuiDrawer::PrivDrawLine(const QG_DrawCommand& aCommand)
{
	QR_Render* render = QR_Render::ourRenderer;
	// Converting to pixels before taking the direction keeps the offset below at a right angle to
	// the line on a screen that is not square.
	const f32 ax = aCommand.myRect[0] * myWidth;
	const f32 ay = aCommand.myRect[1] * myHeight;
	const f32 bx = aCommand.myRect[2] * myWidth;
	const f32 by = aCommand.myRect[3] * myHeight;
	const f32 length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
	// Guards the two divisions by the length that follow.
	if (length <= 0.0f)
		return;
	const f32 dx = (bx - ax) / length;
	const f32 dy = (by - ay) / length;
	// Half the width at a right angle to the direction. A 4 pixel wide line running right has dx 1
	// and dy 0, so the offset is (0, -2): adding it gives the upper edge, subtracting it the
	// lower.
	const f32 ox = dy * aCommand.myLineWidth * 0.5f;
	const f32 oy = -dx * aCommand.myLineWidth * 0.5f;
	const u32 color = aCommand.myColor;
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	if (aCommand.myLineMode == 0)
	{
		// Three quads along the line: a one-pixel cap at each end and the
		// body; the line texture softens the ends and the edges.
		if (!render->DrawWithBaseIndex(VERTEX_SIZE, &vertexPointer, 8, &indices, 18, &baseVertex))
			return;
		locLineVertex* v = static_cast<locLineVertex*>(vertexPointer);
		// Vertices 0 to 3 run from a to b on one side, 4 to 7 come back on the other. Each cap
		// takes a quarter of the texture's v range and the body the middle half, so the soft ends
		// stay one pixel long whatever the line's length. No texture is bound here; the caller
		// must have set it.
		v[0] = {ax - ox, ay - oy, 0.5f, 1.0f, color, 0.0f, 1.0f};
		v[1] = {ax - ox + dx, ay - oy + dy, 0.5f, 1.0f, color, 0.0f, 0.75f};
		v[2] = {bx - ox - dx, by - oy - dy, 0.5f, 1.0f, color, 0.0f, 0.25f};
		v[3] = {bx - ox, by - oy, 0.5f, 1.0f, color, 0.0f, 0.0f};
		v[4] = {bx + ox, by + oy, 0.5f, 1.0f, color, 1.0f, 0.0f};
		v[5] = {bx + ox - dx, by + oy - dy, 0.5f, 1.0f, color, 1.0f, 0.25f};
		v[6] = {ax + ox + dx, ay + oy + dy, 0.5f, 1.0f, color, 1.0f, 0.75f};
		v[7] = {ax + ox, ay + oy, 0.5f, 1.0f, color, 1.0f, 1.0f};
		// A triangle list, two triangles for each of the three quads, all turning clockwise on the
		// screen.
		static const u16 ourStrip[18] = {0, 7, 1, 7, 6, 1, 1, 6, 2, 6, 5, 2, 2, 5, 3, 5, 4, 3};
		for (s32 i = 0; i < 18; ++i)
			indices[i] = u16(baseVertex + ourStrip[i]);
		render->DrawIndexedBufferRange(
			QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, 8, 6});
		return;
	}
	// A dash and its equally long gap, in whole pixels. A dash length of 0.4 gives 0, which the
	// next test refuses before it can become a divisor.
	const s32 period = s32(2.0f * aCommand.myDashLength);
	if (length < 1.0f || period < 1)
		return;
	// Only whole periods count: 205 pixels with dashes of 10 give 205 / 20 = 10 dashes, the last
	// running from 180 to 190. A line shorter than one period draws nothing.
	s32 dashes = s32(length) / period;
	if (dashes > MAX_DASHES)
		dashes = MAX_DASHES;
	if (dashes == 0)
		return;
	if (!render->DrawWithBaseIndex(VERTEX_SIZE, &vertexPointer, dashes * 4, &indices, dashes * 6, &baseVertex))
		return;
	locLineVertex* v = static_cast<locLineVertex*>(vertexPointer);
	const f32 dash = aCommand.myDashLength;
	for (s32 i = 0; i < dashes; ++i)
	{
		// Dash i starts two dash lengths after the one before: with a length of 10, dash 3 covers
		// 60 to 70.
		const f32 sx = ax + 2.0f * f32(i) * dash * dx;
		const f32 sy = ay + 2.0f * f32(i) * dash * dy;
		const f32 ex = sx + dash * dx;
		const f32 ey = sy + dash * dy;
		locLineVertex* quad = v + i * 4;
		// Only x is rounded; y stays exact. Here u runs along the dash and v across it, the other
		// way round from the solid line.
		quad[0] = {locRound(sx - ox), sy - oy, 0.5f, 1.0f, color, 0.0f, 0.0f};
		quad[1] = {locRound(ex - ox), ey - oy, 0.5f, 1.0f, color, 1.0f, 0.0f};
		quad[2] = {locRound(ex + ox), ey + oy, 0.5f, 1.0f, color, 1.0f, 1.0f};
		quad[3] = {locRound(sx + ox), sy + oy, 0.5f, 1.0f, color, 0.0f, 1.0f};
		// Both triangles turn the way of the prefabs' (clockwise on the screen).
		const u16 first = u16(baseVertex + i * 4);
		const u16 pattern[6] = {0, 2, 1, 0, 3, 2};
		for (s32 k = 0; k < 6; ++k)
			indices[i * 6 + k] = u16(first + pattern[k]);
	}
	render->DrawIndexedBufferRange(
		QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, dashes * 4, dashes * 2});
}

void QG_GuiDrawer::PrivDrawArc(const QG_DrawCommand& aCommand)
{
	QR_Render* render = QR_Render::ourRenderer;
	// Steps of ARC_STEP from the start, the last one ending at the end angle.
	const f32 span = aCommand.myEndAngle - aCommand.myStartAngle;
	// The small subtraction keeps rounding error from adding a sliver step: a full turn comes to
	// about 63 and stays 63. A span of 1.0 gives 10.03 and so 11 steps, the last a short one.
	s32 steps = s32(std::ceil(span / ARC_STEP - 0.001f));
	// A span so tiny that the subtraction takes it to 0 or below still gets one step.
	if (steps < 1)
		steps = 1;
	if (steps > MAX_ARC_STEPS)
		steps = MAX_ARC_STEPS;
	// Neighbouring steps share an inner and outer pair, so n steps need n + 1 pairs; at the cap
	// that is 130 vertices and 384 indices.
	const s32 vertexCount = (steps + 1) * 2;
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	// The untextured state draws in the object colour.
	render->SetObjectConstants(nullptr, aCommand.myColor, -1.0f, -1);
	if (!render->DrawWithBaseIndex(20, &vertexPointer, vertexCount, &indices, steps * 6, &baseVertex))
		return;
	locColorVertex* v = static_cast<locColorVertex*>(vertexPointer);
	// The thickness is centred on the radius: 0.1 with a thickness of 0.02 covers 0.09 to 0.11.
	const f32 inner = aCommand.myRadius - aCommand.myThickness * 0.5f;
	const f32 outer = aCommand.myRadius + aCommand.myThickness * 0.5f;
	const f32 cx = aCommand.myRect[0];
	const f32 cy = aCommand.myRect[1];
	// Radii are fractions of the width, so the vertical part is scaled by this to keep the ring
	// round: at 1920 x 1080 a radius of 0.1 is 192 pixels both ways.
	const f32 aspect = myWidth / myHeight;
	for (s32 k = 0; k <= steps; ++k)
	{
		// Angle 0 points down the screen and a quarter turn points right. The last pair uses the
		// end angle itself, so the arc does not overshoot to a full step.
		const f32 angle = k == steps ? aCommand.myEndAngle : aCommand.myStartAngle + f32(k) * ARC_STEP;
		const f32 s = std::sin(angle);
		const f32 c = std::cos(angle);
		v[k * 2] = {(cx + inner * s) * myWidth, (cy + inner * c * aspect) * myHeight, 0.5f, 1.0f, aCommand.myColor};
		v[k * 2 + 1] = {(cx + outer * s) * myWidth, (cy + outer * c * aspect) * myHeight, 0.5f, 1.0f,
			aCommand.myColor};
	}
	for (s32 k = 0; k < steps; ++k)
	{
		const u16 first = u16(baseVertex + k * 2);
		// Inner, outer, next outer and inner, next inner, next outer: clockwise
		// on the screen, as the prefabs turn.
		const u16 quad[6] = {first, u16(first + 3), u16(first + 1), first, u16(first + 2), u16(first + 3)};
		std::memcpy(indices + k * 6, quad, sizeof(quad));
	}
	render->DrawIndexedBufferRange(
		QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, vertexCount, steps * 2});
}

void QG_GuiDrawer::PrivDrawRect(const QG_DrawCommand& aCommand)
{
	QR_Render* render = QR_Render::ourRenderer;
	// Rectangles that share an edge fraction round to the same pixel edge, so they meet without a
	// gap or an overlap.
	const f32 x0 = locRound(aCommand.myRect[0] * myWidth);
	const f32 y0 = locRound(aCommand.myRect[1] * myHeight);
	const f32 x1 = locRound(aCommand.myRect[2] * myWidth);
	const f32 y1 = locRound(aCommand.myRect[3] * myHeight);
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 baseVertex = 0;
	// The untextured state draws in the object colour: the fill's, then the
	// border's.
	if ((aCommand.myColor >> 24) != 0)
		render->SetObjectConstants(nullptr, aCommand.myColor, -1.0f, -1);
	// If the buffers cannot be had, only the fill is skipped; the border is still tried.
	if ((aCommand.myColor >> 24) != 0 &&
		render->DrawWithBaseIndex(20, &vertexPointer, 4, &indices, 6, &baseVertex))
	{
		locColorVertex* v = static_cast<locColorVertex*>(vertexPointer);
		const u32 color = aCommand.myColor;
		v[0] = {x0, y0, 0.5f, 1.0f, color};
		v[1] = {x1, y0, 0.5f, 1.0f, color};
		v[2] = {x1, y1, 0.5f, 1.0f, color};
		v[3] = {x0, y1, 0.5f, 1.0f, color};
		const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
		for (s32 k = 0; k < 6; ++k)
			indices[k] = u16(baseVertex + pattern[k]);
		render->DrawIndexedBufferRange(
			QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, 4, 2});
	}
	if ((aCommand.myBorderColor >> 24) == 0)
		return;
	// The border needs its own draw because its colour is an object constant, which must be set
	// after the fill has been drawn.
	render->SetObjectConstants(nullptr, aCommand.myBorderColor, -1.0f, -1);
	if (!render->DrawWithBaseIndex(20, &vertexPointer, 8, &indices, 24, &baseVertex))
		return;
	// The frame: outer corners 0 to 3, inner corners 4 to 7, clockwise from
	// the top left; each edge from half the border outside to half inside.
	const f32 half = aCommand.myBorderWidth * 0.5f;
	const u32 color = aCommand.myBorderColor;
	locColorVertex* v = static_cast<locColorVertex*>(vertexPointer);
	v[0] = {x0 - half, y0 - half, 0.49f, 1.0f, color};
	v[1] = {x1 + half, y0 - half, 0.49f, 1.0f, color};
	v[2] = {x1 + half, y1 + half, 0.49f, 1.0f, color};
	v[3] = {x0 - half, y1 + half, 0.49f, 1.0f, color};
	v[4] = {x0 + half, y0 + half, 0.49f, 1.0f, color};
	v[5] = {x1 - half, y0 + half, 0.49f, 1.0f, color};
	v[6] = {x1 - half, y1 - half, 0.49f, 1.0f, color};
	v[7] = {x0 + half, y1 - half, 0.49f, 1.0f, color};
	for (s32 side = 0; side < 4; ++side)
	{
		const u16 outer = u16(baseVertex + side);
		// The remainder closes the frame: side 3 joins corner 3 back to corner 0, giving the
		// indices 3, 0, 4 and 3, 4, 7 before the base is added.
		const u16 outerNext = u16(baseVertex + (side + 1) % 4);
		const u16 innerSide = u16(outer + 4);
		const u16 innerNext = u16(outerNext + 4);
		const u16 pair[6] = {outer, outerNext, innerNext, outer, innerNext, innerSide};
		std::memcpy(indices + side * 6, pair, sizeof(pair));
	}
	render->DrawIndexedBufferRange(
		QR_IndexedDraw{render->myDynamicVertexBuffer, render->myDynamicIndexBuffer, 0, 8, 8});
}
