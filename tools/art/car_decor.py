"""The decor part of a car template: the "Decor" object under "Body" with one place per decor point of the car
data. car_templates.py calls decor_node(data) and decor_components(data)."""


def decor_node(data):
    """The "Decor" child of "Body"."""
    return {"name": "Decor", "children": [
        {"name": f"Point_{p['pointID']}", "position": [p["position"][0], p["position"][1]]}
        for p in data["decor"]["places"]]}


def decor_components(data):
    """The decor controller on the car's top object."""
    return [{"type": "NC_DecorController"}]
