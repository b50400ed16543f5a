// VELTRA Java Metafile
// Creator: VELTRA  7.5
// Date   : 15.01.2027, 08:00:00
// Size   : 853 603

import java.applet.*;
import java.awt.*;

public class sample_java_da4l extends Applet {
public void paint(Graphics g) {
  g.setColor (new Color (0,0,0));
  g.drawLine (0,0,0,602);
  g.drawLine (0,602,852,602);
  g.drawLine (852,602,852,0);
  g.drawLine (852,0,0,0);
  g.drawLine (29,29,803,574);
  g.setColor (new Color (255,221,0));
  g.drawLine (29,574,803,29);
  g.setColor (new Color (255,221,0));
  g.setColor (new Color (0,104,255));
  g.fillRect (412,292,29,18);
  g.setColor (new Color (255,221,0));
  g.clearRect (0,0,853,603);
  g.drawLine (574,86,602,115);
  }
}
