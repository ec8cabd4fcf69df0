// Opens a drawing, exports it as a picture and prints it, through the automation object
// QVD2CO.QVD. Run it in the folder of the drawing:
//     corvane-script export-and-print.js
var drawing = "scene.qvd"; // the drawing to open
var picture = "scene.png"; // the picture to write (an existing file is never overwritten)
var printer = "";          // a print queue's name, or "" for the default queue

try {
    var qvd = new ActiveXObject("QVD2CO.QVD");
    qvd.LoadFromFile(drawing);
    console.log("Opened " + drawing + ": " + qvd.GetSceneDimension(0, "Feet").toFixed(1) + " ft by " +
                qvd.GetSceneDimension(1, "Feet").toFixed(1) + " ft");

    // 24 bits per pixel at 150 pixels per inch, 6 in by 4 in with a margin of 0.25 in; the
    // picture's kind follows the extension (.png, .jpg, .bmp, .tif, .pcx, .tga, .wmf, .emf).
    qvd.ExportToFile(picture, 24, 150, 6, 4, 0.25, "");
    console.log("Exported " + picture);

    // Fitted on one page between 1 in and 7.5 in from the page's left edge and 1 in and 10 in
    // from its top, with a border; the print job is named after the drawing.
    var pages = qvd.PrintEx(printer, "", 1, 1, 7.5, 10, "PrtBorder=1;PrintJobName=" + drawing);
    console.log("Printed " + pages + " page(s)");
} catch (e) {
    // e.number holds the error's code (its low 16 bits), e.description its text. Thrown on,
    // the error ends the script with a non-zero exit status: a caller sees that it failed.
    console.log("Stopped: " + e.description);
    throw e;
}
