// PLP_Container: the part of a carrier (transport, garrisonable vehicle)
// made from its type's "Container" data: capacity, container type, the
// seats of an optional slot file and the spline model of drops. The
// simulation decides who boards; the relation store's list-2 pairs
// (carrier, carried unit) say it, and the store runs the boarding and
// leaving steps through this part (PLP_UnitRelations).
//
// PLP_ControlPointContainer: a container with eight typed seats from the
// data ("ControlPointContainer": fortified positions infantry occupies).
//
// Positions in world units, headings in radians. Main thread only.
#pragma once

#include "PLP_UnitParasite.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_SlotFile;

class PLP_Container : public PLP_UnitParasite
{
public:
	// The part of aCarrier from its "Container" data (always made).
	static PLP_Container* Create(const Ice* aData, PLP_Unit& aCarrier);
	PLP_Container(PLP_Unit& aCarrier, u32 aCapacity, s32 aContainerType, f32 aSplineMaxTime, const char* aSlotFile,
		const char* aSplineModel);
	~PLP_Container() override;

	virtual bool CanContain(const PLP_Unit& aUnit) const;
	virtual bool IsStationary() const { return false; }
	virtual QC_Vector3f GetSeatPosition(const PLP_Unit& aUnit) const;
	virtual f32 GetSeatHeading(const PLP_Unit& aUnit) const;
	virtual void AddUnit(PLP_Unit& aUnit);
	virtual void RemoveUnit(PLP_Unit& aUnit);

	// The units this carrier holds (list 2), in list order.
	const std::vector<PLP_Unit*>& CollectUnits();
	bool HoldsAnyUnit() const;
	bool HasSeats() const { return !mySeats.empty(); }
	// The seat of aUnit, -1 when it has none.
	s32 FindSeat(const PLP_Unit& aUnit) const;

	u32 myCapacity = 0;
	s32 myContainerType = 0;
	std::string mySplineModel;
	f32 mySplineMaxTime = 0.0f;

protected:
	// The local player's carrier tells the game of a boarding or leaving.
	void PrivTellPlayerAction(u32 anAction) const;

	std::vector<PLP_Unit*> myUnits;
	std::unique_ptr<PLCO_SlotFile> mySlotFile;
	std::vector<PLP_Unit*> mySeats; // myCapacity entries with a valid slot file
};

class PLP_ControlPointContainer : public PLP_Container
{
public:
	enum : u16
	{
		NUM_SEATS = 8,
		FREE_SEAT = 512,
	};
	struct Seat
	{
		QC_Vector3f myPosition;
		f32 myHeadingOffset = 0.0f;
		u32 myType = 0;
		u16 myOccupant = FREE_SEAT;
	};

	static PLP_ControlPointContainer* Create(PLP_Unit& aCarrier, const Ice* aData);

	// Frees the seats whose unit is gone or no longer held here.
	void ValidateSeats();
	void Update() override { ValidateSeats(); }
	bool CanContain(const PLP_Unit& aUnit) const override;
	bool IsStationary() const override { return !myIsMoveableFlag; }
	QC_Vector3f GetSeatPosition(const PLP_Unit& aUnit) const override;
	f32 GetSeatHeading(const PLP_Unit& aUnit) const override;
	void AddUnit(PLP_Unit& aUnit) override;
	void RemoveUnit(PLP_Unit& aUnit) override;
	const Seat& GetSeat(s32 anIndex) const { return mySeatRecords[anIndex]; }

	s32 myCPCContainerType = 0;
	bool myIsMoveableFlag = false;
	QC_Vector3f myGlobalSlotOffset{ 0.0f, 0.0f, 0.0f };

private:
	explicit PLP_ControlPointContainer(PLP_Unit& aCarrier);
	const Seat* PrivSeatOf(const PLP_Unit& aUnit) const;

	Seat mySeatRecords[NUM_SEATS];
};
