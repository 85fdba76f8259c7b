"""The decor part of a car template: the "Decor" object under "Body" (so the places bob with the body) holding one
container per kind of toy the car data offers, each with a point per place of that kind at the place's position,
the point carrying its own highlight sprite (invisible until a toy of its kind is dragged).
car_templates.py calls decor_node(data) and decor_components(data)."""

# Every kind of toy, in the order of the game's DECOR_TYPE values.
DECOR_TYPES = ["air_ball", "air_snake", "bubble_stick", "flag", "key", "konfetti", "magic_stick", "music_speaker",
               "rocket", "siren", "stick", "toy"]

HIGHLIGHT = "Sprites/Decor/point_highlight"
# In front of the body and the face (larger z is further back): an attached toy sits at its point's depth.
Z_DECOR = -0.02


def _containers(data):
    """(type, [(pointID, position)]) for every kind the car offers, in DECOR_TYPE order; a kind without places,
    or naming a place the car does not have, is left out or trimmed."""
    places = {p["pointID"]: p["position"] for p in data["decor"]["places"]}
    offered = data["decor"].get("containers", {})
    unknown = sorted(set(offered) - set(DECOR_TYPES))
    if unknown:
        raise ValueError(f"car {data.get('name')}: unknown decor kinds {unknown}")
    out = []
    for dtype in DECOR_TYPES:
        ids = [i for i in offered.get(dtype, []) if i in places]
        if ids:
            out.append((dtype, [(i, places[i]) for i in ids]))
    return out


def _point_path(dtype, pid):
    return f"Body/Decor/{dtype}/Point_{pid}"


def decor_node(data):
    """The "Decor" child of "Body"."""
    containers = []
    for dtype, points in _containers(data):
        containers.append({
            "name": dtype,
            "components": [{"type": "NC_DecorPointContainer", "decorItem": dtype,
                            "list_Points": [{"ref": _point_path(dtype, pid)} for pid, _ in points]}],
            "children": [{
                "name": f"Point_{pid}", "position": [pos[0], pos[1]],
                "components": [
                    {"type": "SpriteRenderer", "sprite": HIGHLIGHT, "color": [1, 1, 1, 0]},
                    {"type": "NC_DecorPoint", "_transform": {"ref": _point_path(dtype, pid)}, "pointID": pid,
                     "list_SpriteRenderer": [{"ref": _point_path(dtype, pid)}]},
                ]} for pid, pos in points]})
    return {"name": "Decor", "position": [0, 0, Z_DECOR], "children": containers}


def decor_components(data):
    """The decor controller on the car's top object; a car offering no kind of toy has none."""
    kinds = [dtype for dtype, _ in _containers(data)]
    if not kinds:
        return []
    return [{"type": "NC_DecorController",
             "list_PointContainer": [{"ref": f"Body/Decor/{dtype}"} for dtype in kinds]}]
