// Every command's help in one place.
#include "commandhelp.h"

#include <stdexcept>

namespace {

const CommandHelp kCommands[] = {
    {"modules", "The loaded plug-ins, the classes each registered, and the services",
     "Lists each loaded plug-in (its path, whether it is locked and whether it works with several "
     "drawings at once), the classes it registered (parent, DXF name, proxy flags, version, application) and "
     "the services it offers. With --no-enabler and no --load, nothing is loaded.",
     "ducthost modules\nducthost --load designapp.so modules --json"},
    {"demo", "Build the demo drawing, a small duct layout with every class of the enabler",
     "Has the design-application stand-in build the demo drawing and writes it to DIR/demo.drw, with an "
     "isometric SVG picture of it in DIR/demo.svg. The folder is made when missing. Then prints the number "
     "of objects of each class. Needs the object enabler.",
     "ducthost demo --out demo-out"},
    {"info", "Header variables, classes with their counts, loaded modules and proxies",
     "Shows the drawing's header variables, the classes of its records with the number of records of each "
     "(a proxy counts as the class it stands in for), the loaded modules and the proxies. Given several "
     "drawings, one result each.",
     "ducthost info demo-out/demo.drw --json"},
    {"entities", "One line per model-space entity: handle, class, layer, colour, fitting",
     "Lists the entities of model space in order: handle, class, DXF name, layer, colour index, whether it "
     "is a proxy, and the fitting name where the entity has one. The handle is what --handle takes in the "
     "other commands. Given several drawings, one result each.",
     "ducthost entities demo-out/demo.drw"},
    {"list", "What each entity lists on the host's command line",
     "Prints what each entity's list prints on the host's command line, entity by entity in model-space "
     "order, or only for the entity --handle names.",
     "ducthost list demo-out/demo.drw --handle A"},
    {"draw", "The primitives each entity draws, with their colour and layer, as JSON",
     "Prints the primitives each entity draws (lines, meshes, circles, arcs, texts), with the colour, layer "
     "and line weight in force, entity by entity in model-space order, or only for the entity --handle "
     "names. The output is always JSON.",
     "ducthost draw demo-out/demo.drw --handle A"},
    {"render", "The drawing as a picture: SVG, PNG or PDF",
     "Draws model space, or the entities and layers you choose, as seen from one direction. The output's "
     "extension decides the format (.svg, .png or .pdf, in any case); standard output (-) and devices are "
     "SVG unless --format says otherwise.",
     "ducthost render demo-out/demo.drw -o plan.svg --view iso --size 800"},
    {"snap", "An entity's snap points for one snap mode",
     "Prints the points the entity offers for one snap mode, asked for as the editor would with the pick "
     "point at the origin, one point a line (x,y,z).",
     "ducthost snap demo-out/demo.drw --handle A --mode end --json"},
    {"grips", "An entity's grip points, numbered as grip-move takes them",
     "Prints the entity's grip points, one a line as I: x,y,z, numbered from 0 in the order grip-move "
     "takes them.",
     "ducthost grips demo-out/demo.drw --handle A"},
    {"move", "Move an entity by a displacement and save the drawing",
     "Moves the entity through its own transformBy and saves the drawing to the output. When the entity "
     "refuses (a proxy whose class does not allow it), nothing is written and the status is 1.",
     "ducthost move demo-out/demo.drw --handle A --by 0,12,0 -o moved.drw"},
    {"rotate", "Rotate an entity about a point and an axis and save the drawing",
     "Rotates the entity through its own transformBy, anticlockwise as seen from the tip of the axis, and "
     "saves the drawing to the output. When the entity refuses, nothing is written and the status is 1.",
     "ducthost rotate demo-out/demo.drw --handle A --angle 90 --about 0,0,0 -o turned.drw"},
    {"scale", "Scale an entity about a point and save the drawing",
     "Scales the entity uniformly through its own transformBy and saves the drawing to the output. When the "
     "entity refuses, nothing is written and the status is 1.",
     "ducthost scale demo-out/demo.drw --handle F --factor 2 -o scaled.drw"},
    {"grip-move", "Move some of an entity's grips and save the drawing",
     "Moves the grips with the indices given (as grips numbers them) by the displacement, through the "
     "entity's own moveGripPointsAt, and saves the drawing to the output. An index the entity does not have "
     "is an error (status 1).",
     "ducthost grip-move demo-out/demo.drw --handle A --grips 0 --by 0,0,6 -o gripped.drw"},
    {"save", "Open a drawing and save it again",
     "Opens the drawing and saves it to the output. Proxies are written back exactly as they were "
     "read.",
     "ducthost save demo-out/demo.drw -o copy.drw"},
    {"dump", "Every record with the type and value of each item it files, as JSON",
     "Prints every record of the drawing in handle order, or only the record --handle names, with the items "
     "its class files, each with its type and value. The output is always JSON.",
     "ducthost dump demo-out/demo.drw --handle A"},
    {"diff", "What differs between two drawing files; status 1 when anything does",
     "Compares everything the two files hold: the header variables (not the file's own name), the layers, "
     "the class entries and, object by object by handle, its class, owner, record items, flags, pending "
     "transform and stored graphics. Each difference is a line naming the object and the part (record item "
     "N, graphics, transform, flags); a byte block names the first byte where the two part. The status is 0 "
     "when the files hold the same, 1 when anything differs.",
     "ducthost save demo-out/demo.drw -o copy.drw\nducthost diff demo-out/demo.drw copy.drw"},
    {"audit", "Check every record, reference and body; status 1 when a problem is found",
     "Reads every record and reports each problem on a line: damaged records, records that do not split "
     "into items, references to handles holding no object, and solids and surfaces whose body is missing, "
     "not valid or empty. Also lists the proxies and the application that would enable them. Given several "
     "drawings, one result each.",
     "ducthost audit demo-out/demo.drw"},
    {"export", "Model space as DXF, or its 3-D shapes as STEP or STL",
     "Writes model space as DXF (what the entities draw), or every solid, surface and shell as STEP or as "
     "STL, in the drawing's unit. Give exactly one of --dxf, --step, --stl and --stl-each (one STL file per "
     "entity). STEP and STL exports end with a line naming the entities that have no 3-D shape.",
     "ducthost export demo-out/demo.drw --step demo.step"},
    {"takeoff", "Quantity takeoff: a row per fitting, liner, face, duct run, flexible duct, solid and utility item",
     "Each row: handle, class, layer, fitting name, size, throat, vanes, connection faces, area of the "
     "shells or surface (drawing units squared), length (the duct run's length as it lists it after layout, "
     "a flexible duct's), volume (solids) and the drawing's unit; a second table totals them by class, "
     "fitting name and size. The output's extension chooses the form: .csv (the default, on standard "
     "output), .json or .xlsx; in a folder, --format does (csv unless it says otherwise). Entities whose "
     "class is not loaded are rows with handle, class and layer only. Several drawings into a file or "
     "standard output make one table with a file column; into a folder, a takeoff each.",
     "ducthost --load designapp.so takeoff demo-out/demo.drw -o ./ --format xlsx"},
    {"view", "The drawing as one HTML page to look at in a browser",
     "Writes one HTML page that needs nothing else: the four views with pan and zoom, a layer panel, and "
     "each entity's facts (list text, grips, snap points) on a click. The output must end in .html or .htm, "
     "or be standard output (-) or a device.",
     "ducthost view demo-out/demo.drw -o plan.html"},
    {"help", "Explain a command, or list them all",
     "Prints the help of one command: what it does, its options with their defaults, and an example. "
     "Without a command, the list of commands.",
     "ducthost help render"},
};

} // namespace

const CommandHelp& commandHelpOf(const std::string& name)
{
    for (const CommandHelp& help : kCommands)
        if (name == help.name)
            return help;
    throw std::logic_error("no help for the command " + name);
}
