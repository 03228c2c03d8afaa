#!/usr/bin/env python3
"""Writes the language files delivered in data/languages from the table below.

Edit the translations here, then run this script from anywhere:

    python3 tools/languages/make_languages.py          # write the files
    python3 tools/languages/make_languages.py --check  # only compare, exit 1 on a difference

The program reads the files byte by byte in the system's ANSI code page and
splits every line at the first "=", so each file is written in Windows-1252,
without a byte-order mark, with CR LF after every line, and no translation may
contain "=". The first column is the English text exactly as the program
passes it to Translate; every row must give all three languages.
"""

import os
import sys

LANGUAGES = ("german", "french", "spanish")
ENCODING = "cp1252"
NBSP = "\u00a0"  # French puts a non-breaking space before "?"

# (English key, German, French, Spanish)
TABLE = [
    ("About",
     "Info",
     "À propos",
     "Acerca de"),
    ("Add Circle Align Group",
     "Kreisgruppe hinzufügen",
     "Ajouter un groupe circulaire",
     "Agregar grupo circular"),
    ("Add Line Align Group",
     "Horizontale Gruppe hinzufügen",
     "Ajouter un groupe horizontal",
     "Agregar grupo horizontal"),
    ("Add Vertical Align Group",
     "Vertikale Gruppe hinzufügen",
     "Ajouter un groupe vertical",
     "Agregar grupo vertical"),
    ("Align Group",
     "Gruppe ausrichten",
     "Aligner le groupe",
     "Alinear grupo"),
    ("Align Horizontal",
     "Horizontal zentrieren",
     "Centrer horizontalement",
     "Centrar horizontalmente"),
    ("Align Vertical",
     "Vertikal zentrieren",
     "Centrer verticalement",
     "Centrar verticalmente"),
    ("Back Color",
     "Hintergrundfarbe",
     "Couleur de fond",
     "Color de fondo"),
    ("Back Contour Color",
     "Konturfarbe des Hintergrunds",
     "Couleur du contour du fond",
     "Color del contorno del fondo"),
    ("Blink On Item Start",
     "Beim Starten blinken",
     "Clignoter au lancement",
     "Parpadear al iniciar"),
    ("Build",
     "Build",
     "Compilation",
     "Compilación"),
    ("Cancel",
     "Abbrechen",
     "Annuler",
     "Cancelar"),
    ("Caption",
     "Beschriftung",
     "Libellé",
     "Etiqueta"),
    ("Circle Group Style",
     "Stil der Kreisgruppen",
     "Style des groupes circulaires",
     "Estilo de grupos circulares"),
    ("Colors",
     "Farben",
     "Couleurs",
     "Colores"),
    ("Delete Group",
     "Gruppe löschen",
     "Supprimer le groupe",
     "Eliminar grupo"),
    ("Do you really want exit from Tessaly?",
     "Möchten Sie Tessaly wirklich beenden?",
     "Voulez-vous vraiment quitter Tessaly" + NBSP + "?",
     "¿Realmente desea salir de Tessaly?"),
    ("Do you really want to delete a group?",
     "Möchten Sie diese Gruppe wirklich löschen?",
     "Voulez-vous vraiment supprimer ce groupe" + NBSP + "?",
     "¿Realmente desea eliminar este grupo?"),
    ("Do you really want to remove an item?",
     "Möchten Sie dieses Element wirklich entfernen?",
     "Voulez-vous vraiment retirer cet élément" + NBSP + "?",
     "¿Realmente desea quitar este elemento?"),
    ("Do you really want to ungroup all items?",
     "Möchten Sie die Gruppierung aller Elemente wirklich aufheben?",
     "Voulez-vous vraiment dissocier tous les éléments" + NBSP + "?",
     "¿Realmente desea desagrupar todos los elementos?"),
    ("Double Click Start",
     "Start per Doppelklick",
     "Lancer par double-clic",
     "Iniciar con doble clic"),
    ("Exit",
     "Beenden",
     "Quitter",
     "Salir"),
    ("Fan",
     "Fächer",
     "Éventail",
     "Abanico"),
    ("From Global Settings",
     "Wie globale Einstellung",
     "Selon les paramètres globaux",
     "Según la configuración global"),
    ("General",
     "Allgemein",
     "Général",
     "General"),
    ("Glass Item Look",
     "Glasoptik",
     "Aspect verre",
     "Efecto cristal"),
    ("Group Properties",
     "Gruppeneigenschaften",
     "Propriétés du groupe",
     "Propiedades del grupo"),
    ("Group Style",
     "Gruppenstil",
     "Style de groupe",
     "Estilo de grupo"),
    ("Groups",
     "Gruppen",
     "Groupes",
     "Grupos"),
    ("Help",
     "Hilfe",
     "Aide",
     "Ayuda"),
    ("Hint",
     "QuickInfo",
     "Info-bulle",
     "Texto emergente"),
    ("Horizontal",
     "Horizontal",
     "Horizontal",
     "Horizontal"),
    ("Icon",
     "Symbol",
     "Icône",
     "Icono"),
    ("Icon In Frame",
     "Symbole im Rahmen",
     "Icônes encadrées",
     "Iconos enmarcados"),
    ("Insert",
     "Einfügen",
     "Insérer",
     "Insertar"),
    ("Insert Delimiter",
     "Trennelement einfügen",
     "Insérer un séparateur",
     "Insertar separador"),
    ("Insert Item",
     "Element einfügen",
     "Insérer un élément",
     "Insertar elemento"),
    ("Insert Stack",
     "Stapel einfügen",
     "Insérer une pile",
     "Insertar pila"),
    ("Item Color",
     "Elementfarbe",
     "Couleur des éléments",
     "Color de elementos"),
    ("Item Contour Color",
     "Konturfarbe",
     "Couleur du contour",
     "Color del contorno"),
    ("Item Frame",
     "Elementrahmen",
     "Cadre des éléments",
     "Marco de elementos"),
    ("Item Icon Size",
     "Symbolgröße",
     "Taille des icônes",
     "Tamaño de iconos"),
    ("Item Properties",
     "Elementeigenschaften",
     "Propriétés de l'élément",
     "Propiedades del elemento"),
    ("Item Reflection",
     "Elementspiegelung",
     "Reflet des éléments",
     "Reflejo de elementos"),
    ("Language",
     "Sprache",
     "Langue",
     "Idioma"),
    ("Line Group Style",
     "Stil der horizontalen Gruppen",
     "Style des groupes horizontaux",
     "Estilo de grupos horizontales"),
    ("Link",
     "Ziel",
     "Cible",
     "Destino"),
    ("Lock Position",
     "Position sperren",
     "Verrouiller la position",
     "Bloquear posición"),
    ("Minimize All Windows",
     "Alle Fenster minimieren",
     "Réduire toutes les fenêtres",
     "Minimizar todas las ventanas"),
    ("Name",
     "Name",
     "Nom",
     "Nombre"),
    ("Ok",
     "OK",
     "OK",
     "Aceptar"),
    ("Reflection",
     "Spiegelung",
     "Reflets",
     "Reflejos"),
    ("Remove Delimiter",
     "Trennelement entfernen",
     "Retirer le séparateur",
     "Quitar separador"),
    ("Remove Item",
     "Element entfernen",
     "Retirer l'élément",
     "Quitar elemento"),
    ("Remove Item From Source",
     "Vom Desktop entfernen",
     "Retirer du Bureau",
     "Quitar del escritorio"),
    ("Remove Item On Drop Out",
     "Beim Wegziehen entfernen",
     "Retirer si déposé dehors",
     "Quitar al soltar fuera"),
    ("Reset Icon",
     "Symbol zurücksetzen",
     "Rétablir l'icône",
     "Restablecer icono"),
    # Sending the kept files back to the desktop from the tray.
    ("Return All Files to the Desktop",
     "Alle Dateien auf den Desktop zurücklegen",
     "Remettre tous les fichiers sur le Bureau",
     "Devolver todos los archivos al escritorio"),
    ("Do you want to move every file Tessaly keeps back to the desktop? The items stay in their groups and open the files there.",
     "Möchten Sie alle Dateien, die Tessaly aufbewahrt, auf den Desktop zurücklegen? Die Elemente bleiben in ihren Gruppen und öffnen die Dateien dort.",
     "Voulez-vous remettre sur le Bureau tous les fichiers que Tessaly conserve" + NBSP + "? Les éléments restent dans leurs groupes et ouvrent les fichiers à leur nouvelle place.",
     "¿Desea devolver al escritorio todos los archivos que guarda Tessaly? Los elementos permanecen en sus grupos y abren los archivos allí."),
    ("Some files could not be moved to the desktop; they are still in the work folder.",
     "Einige Dateien konnten nicht auf den Desktop verschoben werden; sie liegen weiterhin im Arbeitsordner.",
     "Certains fichiers n'ont pas pu être déplacés sur le Bureau" + NBSP + "; ils sont toujours dans le dossier de travail.",
     "Algunos archivos no se pudieron mover al escritorio; siguen en la carpeta de trabajo."),
    ("Run Tessaly At Startup",
     "Mit Windows starten",
     "Lancer au démarrage",
     "Iniciar con Windows"),
    ("Select Icon",
     "Symbol auswählen",
     "Choisir une icône",
     "Seleccionar icono"),
    ("Settings",
     "Einstellungen",
     "Paramètres",
     "Configuración"),
    ("Show Hint",
     "QuickInfo anzeigen",
     "Afficher l'info-bulle",
     "Mostrar texto emergente"),
    ("Show Item Frame",
     "Elementrahmen anzeigen",
     "Afficher le cadre",
     "Mostrar marco"),
    ("Show Item Reflection",
     "Spiegelung anzeigen",
     "Afficher le reflet",
     "Mostrar reflejo"),
    ("Show Mode",
     "Anzeigeart",
     "Mode d'affichage",
     "Modo de visualización"),
    ("Show Work Folder",
     "Arbeitsordner anzeigen",
     "Afficher le dossier de travail",
     "Mostrar carpeta de trabajo"),
    ("Stacks",
     "Stapel",
     "Piles",
     "Pilas"),
    ("Style",
     "Stil",
     "Style",
     "Estilo"),
    ("Text In Frame",
     "Text im Rahmen",
     "Texte encadré",
     "Texto enmarcado"),
    ("Text Note",
     "Sprechblase",
     "Bulle de texte",
     "Globo de texto"),
    ("Text With Shadow",
     "Text mit Schatten",
     "Texte ombré",
     "Texto con sombra"),
    ("Ungroup All Items",
     "Gruppierung aller Elemente aufheben",
     "Dissocier tous les éléments",
     "Desagrupar todos los elementos"),
    ("Use Global Settings",
     "Globale Einstellung verwenden",
     "Utiliser les paramètres globaux",
     "Usar la configuración global"),
    ("Version",
     "Version",
     "Version",
     "Versión"),
    ("Vertical",
     "Vertikal",
     "Vertical",
     "Vertical"),
    ("Vertical Group Style",
     "Stil der vertikalen Gruppen",
     "Style des groupes verticaux",
     "Estilo de grupos verticales"),
    ("Restore Groups",
     "Gruppen wiederherstellen",
     "Restaurer les groupes",
     "Restaurar grupos"),
    ("Restore the groups as they were at",
     "Gruppen in den Stand zurücksetzen vom",
     "Restaurer les groupes tels qu'ils étaient le",
     "¿Restaurar los grupos como estaban el"),
    ("The groups as they are now are kept as a snapshot, so this can be undone the same way.",
     "Die Gruppen, wie sie jetzt sind, werden als Sicherung aufbewahrt; so lässt sich das auf dieselbe Weise rückgängig machen.",
     "Les groupes tels qu'ils sont maintenant sont conservés comme sauvegarde ; cela peut donc être annulé de la même façon.",
     "Los grupos tal como están ahora se guardan como copia, así que esto se puede deshacer de la misma manera."),
    ("This snapshot could not be read; nothing was changed.",
     "Diese Sicherung konnte nicht gelesen werden; es wurde nichts geändert.",
     "Cette sauvegarde n'a pas pu être lue ; rien n'a été modifié.",
     "No se pudo leer esta copia; no se ha cambiado nada."),
    ("Recovered",
     "Wiederhergestellt",
     "Récupérés",
     "Recuperados"),
    # The store could not be read at start.
    ("Tessaly could not read its groups file, so it started without those groups. The file was kept unchanged as:",
     "Tessaly konnte seine Gruppendatei nicht lesen und wurde ohne diese Gruppen gestartet. Die Datei wurde unverändert aufbewahrt als:",
     "Tessaly n'a pas pu lire son fichier de groupes et a démarré sans ces groupes. Le fichier a été conservé tel quel sous le nom :",
     "Tessaly no pudo leer su archivo de grupos y se inició sin esos grupos. El archivo se conservó sin cambios como:"),
    ("Tessaly cannot open its groups file right now; another program may be using it:",
     "Tessaly kann seine Gruppendatei gerade nicht öffnen; vielleicht verwendet sie ein anderes Programm:",
     "Tessaly ne peut pas ouvrir son fichier de groupes pour le moment ; un autre programme l'utilise peut-être :",
     "Tessaly no puede abrir su archivo de grupos en este momento; quizá otro programa lo está usando:"),
    ("Your groups are safe. They appear as soon as the file can be read, and Tessaly writes nothing to it until then.",
     "Ihre Gruppen sind sicher. Sie erscheinen, sobald die Datei gelesen werden kann, und bis dahin schreibt Tessaly nichts hinein.",
     "Vos groupes sont en sécurité. Ils apparaîtront dès que le fichier pourra être lu, et Tessaly n'y écrit rien d'ici là.",
     "Sus grupos están a salvo. Aparecerán en cuanto se pueda leer el archivo, y hasta entonces Tessaly no escribe nada en él."),
    # A deleted group whose files could not all go back to the desktop.
    ("Some files could not be moved back to the desktop, so the group was kept with their items.",
     "Einige Dateien konnten nicht auf den Desktop zurückgelegt werden, daher bleibt die Gruppe mit ihren Elementen erhalten.",
     "Certains fichiers n'ont pas pu être remis sur le bureau ; le groupe a donc été conservé avec leurs éléments.",
     "Algunos archivos no se pudieron devolver al escritorio, así que el grupo se conservó con sus elementos."),
    # Undo of removals: the tray menu's first entry, and the files an undo could not bring back.
    ("Undo Remove Item",
     "Rückgängig: Element entfernen",
     "Annuler : retirer l'élément",
     "Deshacer: quitar elemento"),
    ("Undo Remove Delimiter",
     "Rückgängig: Trennelement entfernen",
     "Annuler : retirer le séparateur",
     "Deshacer: quitar separador"),
    ("Undo Ungroup All Items",
     "Rückgängig: Gruppierung aller Elemente aufheben",
     "Annuler : dissocier tous les éléments",
     "Deshacer: desagrupar todos los elementos"),
    ("Undo Delete Group",
     "Rückgängig: Gruppe löschen",
     "Annuler : supprimer le groupe",
     "Deshacer: eliminar grupo"),
    ("These files are no longer where they went, so their items point to where they were last:",
     "Diese Dateien sind nicht mehr dort, wohin sie gelegt wurden; ihre Elemente zeigen auf den Ort, an dem sie zuletzt waren:",
     "Ces fichiers ne sont plus là où ils avaient été mis ; leurs éléments pointent vers l'endroit où ils étaient en dernier :",
     "Estos archivos ya no están donde se dejaron, así que sus elementos apuntan al lugar donde estaban por última vez:"),
    ("This could not be undone.",
     "Das konnte nicht rückgängig gemacht werden.",
     "Cela n'a pas pu être annulé.",
     "No se pudo deshacer."),
]


def validate(table):
    """Returns a list of problems; an empty list means the table can be written."""
    problems = []
    seen = set()
    for row in table:
        if len(row) != 1 + len(LANGUAGES):
            problems.append("row %r: expected %d columns" % (row[:1], 1 + len(LANGUAGES)))
            continue
        key = row[0]
        if key in seen:
            problems.append("key %r appears twice" % key)
        seen.add(key)
        for column, text in enumerate(row):
            where = "key %r, %s" % (key, "key" if column == 0 else LANGUAGES[column - 1])
            if column > 0 and not text.strip():
                problems.append(where + ": empty translation")
            # A "=" inside a translation would be dropped by the reader; in a key it
            # would end the key early. CR and LF would break the line structure.
            if "=" in text or "\r" in text or "\n" in text:
                problems.append(where + ": contains '=', CR or LF")
            if text != text.strip():
                problems.append(where + ": leading or trailing blank")
            try:
                text.encode(ENCODING)
            except UnicodeEncodeError:
                problems.append(where + ": not representable in " + ENCODING)
    return problems


def render(table, column):
    lines = ["%s=%s\r\n" % (row[0], row[column]) for row in table]
    return "".join(lines).encode(ENCODING)


def main(argv):
    check_only = "--check" in argv[1:]
    problems = validate(TABLE)
    if problems:
        for problem in problems:
            print("error: " + problem, file=sys.stderr)
        return 1
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(repo, "data", "languages")
    os.makedirs(folder, exist_ok=True)
    differing = 0
    # English is the built-in language; its file (every text as itself) lets users choose it again from
    # the language list after picking another one.
    for index, language in [(0, "english")] + list(enumerate(LANGUAGES, start=1)):
        path = os.path.join(folder, language + ".txt")
        content = render(TABLE, index)
        if check_only:
            try:
                with open(path, "rb") as handle:
                    current = handle.read()
            except OSError:
                current = None
            if current != content:
                print("differs: " + path, file=sys.stderr)
                differing += 1
            continue
        with open(path, "wb") as handle:
            handle.write(content)
        print("wrote %s (%d entries)" % (path, len(TABLE)))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
