# The harbor tug-of-war's server script: it sets up the line of five command
# points (each its own single perimeter point), neutral, and tells every
# player when a point changes hands.
import tvn.game
from tvn.game import CommandPoints, Players

POINTS = ("cpTowWest2", "cpTowWest1", "cpTowCentre", "cpTowEast1", "cpTowEast2")
# What the chat calls each point (its name on the map).
POINT_NAMES = {"cpTowWest2": "the West Quay", "cpTowWest1": "the West Slip", "cpTowCentre": "Harbor Square",
               "cpTowEast1": "the East Slip", "cpTowEast2": "the East Quay"}


def Tell(aText):
    for slot in range(1, 17):
        try:
            Players[slot].ChatMessage(aText)
        except Exception:
            pass


def OnInit():
    for name in POINTS:
        tvn.game.CreateCommandPointEx(name, 0, 0)
        tvn.game.CreatePerimeterPointEx(name, name)


def OnLoad():
    # The points come back with the saved match.
    pass


def PointName(aPoint):
    # The game names a point by its id; the chat by its name on the map.
    for index in range(len(CommandPoints)):
        point = CommandPoints[index]
        if point.Name == aPoint:
            return POINT_NAMES.get(point.Definition, point.Definition)
    return "a command point"


def OnCommandPointCaptured(aPoint, aTeam):
    Tell("Team %d took %s" % (aTeam, PointName(aPoint)))
