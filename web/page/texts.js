// The browser's own few words, which the desktop has no use for. A classic
// script rather than a module, so that lupdate reads them into the
// translation files with the desktop's texts; the page translates them from
// there like every other text, by their German source.
const chromaliaWebTexts = (() => {
  const QT_TRANSLATE_NOOP = (context, source) => source;
  return Object.freeze({
    exportHighscore: QT_TRANSLATE_NOOP('TForm1', 'Highscore e&xportieren…'),
    importHighscore: QT_TRANSLATE_NOOP('TForm1', 'Highscore &importieren…'),
    fullSize: QT_TRANSLATE_NOOP('TForm1', 'Vollbild'),
    menuBar: QT_TRANSLATE_NOOP('TForm1', 'Menü'),
    noStorage: QT_TRANSLATE_NOOP('TForm1',
      'Dieser Browser kann nichts speichern: Highscore, Bild und Spielstand gehen beim Schließen verloren.'),
  });
})();
