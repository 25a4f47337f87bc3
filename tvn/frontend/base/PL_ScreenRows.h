// PL_ScreenRows: how a room of the front end registers its screen handlers
// with the screen set. Each room has one function that adds a row per
// handler, with the handler's place in the screen set's order and a maker;
// the screen set calls every room's function, then makes the handlers in
// order (destroying them in the reverse order). A made handler registers
// itself with the GUI manager in its constructor, so its GUI is reachable
// from then on (PL_ScreenSwitch::SwitchGui, QG_Manager::ActivateGui, a
// button's GUI setting).
//
//   void PL_AddMultiplayerScreens(PL_ScreenRows& aRows)
//   {
//       aRows.Add<PL_BrowseServersHandler>(28);
//   }
//
// Add<T> makes the handler with `new T(const PL_FrontEndContext&)`; AddMaker
// takes a maker of its own (a handler with further arguments). A maker
// that returns null fails the screen set's creation.
#pragma once

#include "QC_Types.h"

#include <functional>
#include <memory>
#include <vector>

class QG_Handler;
struct PL_FrontEndContext;

class PL_ScreenRows
{
public:
	using Maker = std::function<std::unique_ptr<QG_Handler>(const PL_FrontEndContext&)>;
	struct Row
	{
		s32 myOrder;
		Maker myMaker;
	};

	void AddMaker(s32 anOrder, Maker aMaker) { myRows.push_back({anOrder, std::move(aMaker)}); }
	template <class T>
	void Add(s32 anOrder)
	{
		AddMaker(anOrder, [](const PL_FrontEndContext& aContext) { return std::unique_ptr<QG_Handler>(new T(aContext)); });
	}

	const std::vector<Row>& GetRows() const { return myRows; }

private:
	std::vector<Row> myRows;
};
