// Empty stand-ins for methods flow has not written yet; flow deletes each as it lands.
